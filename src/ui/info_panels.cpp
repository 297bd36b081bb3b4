#include "ui/main_form.h"

namespace parvenel::ui {

void TFrm_Main::BuildHelpPanel() {}

void TFrm_Main::BuildAboutPanel() {}

}  // namespace parvenel::ui

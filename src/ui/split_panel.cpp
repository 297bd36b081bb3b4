#include "ui/main_form.h"

namespace parvenel::ui {

void TFrm_Main::BuildSplitPanel() {}

}  // namespace parvenel::ui

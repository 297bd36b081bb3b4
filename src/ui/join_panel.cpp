#include "ui/main_form.h"

namespace parvenel::ui {

void TFrm_Main::BuildJoinPanel() {}

}  // namespace parvenel::ui

#include "ui/main_form.h"

namespace parvenel::ui {}  // namespace parvenel::ui

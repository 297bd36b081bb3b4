#include "ui/names/gb18030_text.h"

namespace parvenel::ui {

std::optional<std::string> Gb18030ToUtf8(std::string_view) { return std::nullopt; }

}  // namespace parvenel::ui

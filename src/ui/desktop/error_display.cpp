#include "ui/desktop/error_display.h"

#include "platform/path_text.h"

namespace parvenel::ui {

std::string ApplicationTitle(std::string_view programPath) {
  const std::string name = FileNameOf(programPath);
  return name.substr(0, name.find('.'));
}

std::string ErrorDisplayText(std::string_view message) {
  std::string text(message);
  // Compared as unsigned bytes: the last byte of a multi-byte UTF-8 character is above 0x7F, so a
  // text ending in Chinese gets its full stop like one ending in a letter.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

}  // namespace parvenel::ui

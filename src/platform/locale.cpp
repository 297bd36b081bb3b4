#include "platform/locale.h"

#include <ctime>

#include "platform/local_time.h"

// The parts of locale.h that every system shares; the rest is in locale_<system>.cpp.

namespace parvenel {

std::string LocalTimeText(const char* format) {
  const std::tm local = LocalTimeOf(std::time(nullptr));
  char text[64];
  const size_t length = std::strftime(text, sizeof text, format, &local);
  return std::string(text, length);
}

}  // namespace parvenel

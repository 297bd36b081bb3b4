#include "platform/case_mapping.h"
#include "platform/win32_calls.h"

namespace parvenel {

uint32_t SimpleUpperCase(uint32_t codePoint) {
  // The invariant locale's mapping is the same on every machine, unlike the user's; like the
  // file systems' own table it covers the Basic Multilingual Plane only.
  if (codePoint > 0xFFFF) return codePoint;
  const auto unit = static_cast<wchar_t>(codePoint);
  wchar_t upper = unit;
  if (::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, &unit, 1, &upper, 1, nullptr, nullptr,
                      0) != 1) {
    return codePoint;
  }
  return upper;
}

}  // namespace parvenel

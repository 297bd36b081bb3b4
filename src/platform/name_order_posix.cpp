#include <locale.h>

#include <cwctype>

#include "platform/case_mapping.h"

namespace parvenel {

uint32_t SimpleUpperCase(uint32_t codePoint) {
  // C.UTF-8 carries Unicode's case mapping and is the same on every machine, unlike the user's.
  static const locale_t unicode = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  if (unicode == nullptr) return codePoint >= 'a' && codePoint <= 'z' ? codePoint - 32 : codePoint;
  return static_cast<uint32_t>(::towupper_l(static_cast<wint_t>(codePoint), unicode));
}

}  // namespace parvenel

// The case mapping behind the name order: each system's own, the same on every machine of that
// system whatever the user's locale. Only the platform's implementation files include this.
#pragma once

#include <cstdint>

namespace parvenel {

// The upper-case form of a Unicode code point by the simple (one to one) mapping; a code point
// without one is returned as it is.
uint32_t SimpleUpperCase(uint32_t codePoint);

}  // namespace parvenel

#include "platform/name_order.h"

#include "platform/case_mapping.h"

namespace parvenel {

namespace {

// A byte that is no part of a UTF-8 sequence ranks above every code point.
constexpr uint32_t kStrayByteBase = 0x110000;

// The code point at `text[at]` (or the stray byte there), and how many bytes it takes.
struct Decoded {
  uint32_t Value;
  size_t Length;
};

Decoded DecodeAt(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  const Decoded stray{kStrayByteBase + lead, 1};
  if (lead < 0x80) return {lead, 1};
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return stray;
  uint32_t value = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return stray;
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  const uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return stray;
  return {value, length};
}

uint32_t UpperCase(uint32_t codePoint) {
  return codePoint >= kStrayByteBase ? codePoint : SimpleUpperCase(codePoint);
}

}  // namespace

int CompareCodePointsIgnoringCase(std::string_view a, std::string_view b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const Decoded left = DecodeAt(a, i);
    const Decoded right = DecodeAt(b, j);
    const uint32_t x = UpperCase(left.Value);
    const uint32_t y = UpperCase(right.Value);
    if (x != y) return x < y ? -1 : 1;
    i += left.Length;
    j += right.Length;
  }
  if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
  return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

}  // namespace parvenel

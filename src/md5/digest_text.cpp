#include "digest_text.h"

#include <algorithm>

namespace parvenel {

namespace {

constexpr size_t kGroupLength = 8;

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string GroupDigest(std::string_view text) {
  std::string grouped;
  for (size_t group = 0; group < 4; ++group) {
    if (group > 0) grouped += '-';
    const size_t start = std::min(group * kGroupLength, text.size());
    grouped += text.substr(start, kGroupLength);
  }
  return grouped;
}

std::string GroupedDigestText(const Md5Digest& digest) {
  std::string hex = Md5Hex(digest);
  for (char& c : hex) c = UpperAscii(c);
  return GroupDigest(hex);
}

}  // namespace parvenel

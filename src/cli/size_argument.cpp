#include "size_argument.h"

#include <algorithm>

#include "split/split_options.h"

namespace parvenel::cli {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<SizeArgument> ParseSizeArgument(std::string_view text) {
  const size_t digits =
      static_cast<size_t>(std::find_if_not(text.begin(), text.end(), IsDigit) - text.begin());
  if (digits == 0) return std::nullopt;
  // Leading zeros are no reason to refuse; a value past the range is refused as soon as seen.
  int64_t value = 0;
  for (const char digit : text.substr(0, digits)) {
    value = value * 10 + (digit - '0');
    if (value > kMaxSizeValue) return std::nullopt;
  }
  const std::string_view unit = digits == text.size() ? kDefaultUnit : text.substr(digits);
  if (value < kMinSizeValue || UnitMultiplier(unit) == 0) {
    return std::nullopt;
  }
  return SizeArgument{value, std::string(unit)};
}

}  // namespace parvenel::cli

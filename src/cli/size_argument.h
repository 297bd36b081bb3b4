// The piece size that `split --size` takes: a number in the split panel's range and a unit as
// the panel's drop-down spells it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace parvenel::cli {

struct SizeArgument {
  int64_t Value;     // kMinSizeValue to kMaxSizeValue
  std::string Unit;  // one of kSizeUnits' texts
};

// "10", "10MB", "3KB", "512Byte": decimal digits, then the unit right after them, kDefaultUnit
// when there is none (split/split_options.h). Nothing for any other text: a sign, a blank,
// another unit or spelling, a number outside kMinSizeValue to kMaxSizeValue.
std::optional<SizeArgument> ParseSizeArgument(std::string_view text);

}  // namespace parvenel::cli

// The piece size that `split --size` takes: a number in the split panel's range and a unit as
// the panel's drop-down spells it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace parvenel::cli {

inline constexpr int64_t kMaxSizeValue = 999999;

struct SizeArgument {
  int64_t Value;     // 1 to kMaxSizeValue
  std::string Unit;  // "Byte", "KB" or "MB"
};

// "10", "10MB", "3KB", "512Byte": decimal digits, then the unit right after them, "MB" when
// there is none. Nothing for any other text: a sign, a blank, another unit or spelling, a number
// outside 1 to kMaxSizeValue.
std::optional<SizeArgument> ParseSizeArgument(std::string_view text);

}  // namespace parvenel::cli

// The options of a split as the split panel offers them: the units of a piece size and their
// multipliers, the ranges of its two numbers, and the options that a start request reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace parvenel {

// A unit of the piece size, spelled as the panel's drop-down spells it.
struct SizeUnit {
  std::string_view Text;
  int64_t Multiplier;  // bytes in one
};

// In the drop-down's order, each larger than the one before.
inline constexpr SizeUnit kSizeUnits[] = {{"Byte", 1}, {"KB", 1024}, {"MB", 1024 * 1024}};
inline constexpr std::string_view kDefaultUnit = "MB";

// The ranges of the piece size's number and of the count of pieces.
inline constexpr int64_t kMinSizeValue = 1;
inline constexpr int64_t kMaxSizeValue = 999999;
inline constexpr int32_t kMinCountValue = 1;
inline constexpr int32_t kMaxCountValue = 1000;

// The multiplier of the unit that `text` spells exactly; 0 for any other text.
constexpr int64_t UnitMultiplier(std::string_view text) {
  for (const SizeUnit& unit : kSizeUnits) {
    if (unit.Text == text) return unit.Multiplier;
  }
  return 0;
}

// The panel's controls as the start request reads them; defaults are the panel's own.
struct SplitOptions {
  std::string SourcePath;       // exactly as given (the window trims its box first)
  std::string DestinationPath;  // exactly as given; the request appends the separator
  bool BySize = true;
  std::string UnitText = std::string(kDefaultUnit);  // one of kSizeUnits' texts, as a rule
  int64_t SizeValue = 2;                             // kMinSizeValue to kMaxSizeValue
  int32_t CountValue = 5;                            // kMinCountValue to kMaxCountValue
};

}  // namespace parvenel

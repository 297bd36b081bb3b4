// What the split panel keeps for its runs, and the options it hands to a start request.
#pragma once

#include <cstdint>
#include <string>

namespace parvenel {

// Owned by the window (or the command line) and shared by the plan, the writer and the stop
// control.
struct SplitState {
  int32_t PieceCount = 0;  // pieces the writer produces, as announced
  int64_t PieceSize = 0;   // bytes in every piece but the last
  std::string ResultDir;   // folder of the current split, ending in the separator
  bool StopSplit = false;  // set by the stop control; the writer reads it after every step
};

// The panel's controls as the start request reads them; defaults are the panel's own.
struct SplitOptions {
  std::string SourcePath;       // exactly as given (the window trims its box first)
  std::string DestinationPath;  // exactly as given; the request appends the separator
  bool BySize = true;
  std::string UnitText = "MB";  // "Byte", "KB" or "MB"
  int64_t SizeValue = 2;        // 1..999999
  int32_t CountValue = 5;       // 1..1000
};

}  // namespace parvenel

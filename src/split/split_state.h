// What the split panel keeps for its runs.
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

}  // namespace parvenel

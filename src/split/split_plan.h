// The split plan: piece size and piece count from the panel's options, and the info line that
// announces them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "run/run_host.h"
#include "split/split_options.h"
#include "split/split_state.h"

namespace parvenel {

// Pieces the writer makes of `sourceSize` bytes cut every `pieceSize` bytes: the quotient, one
// more for a remainder, and 1 for an empty source (its one empty piece). Raises
// std::invalid_argument for a piece size below 1 on a non-empty source, std::length_error for
// more than 2^31 - 1 pieces.
int32_t PiecesFor(int64_t sourceSize, int64_t pieceSize);

// A planned split: everything the writer needs, found out once, for one writer to consume.
struct SplitPlan {
  std::string SourcePath;  // as the options gave it
  File Source;             // open for reading, at its start
  int64_t SourceSize;      // bytes the pieces hold in all, as the source had when it was opened
  int64_t PieceSize;       // bytes in every piece but the last
  int32_t PieceCount;      // pieces the writer makes, as announced
  std::string Info;        // the info line: "每份文件大小:2MB,分割为:5份"
};

// Opens the source of `options` and plans its pieces; sets state.PieceSize and state.PieceCount
// to the plan's. By count the piece size is the ceiling of size / count. An unknown unit text
// keeps the previous piece size. A missing source (or a folder, FIFO, device) shows the error box
// on `host` and throws SilentAbort, and so does a source that reports no size but has content (a
// file of /proc: its pieces cannot be planned). A source that cannot be opened raises FileError.
// On any failure the state is left as it was.
SplitPlan PlanSplit(const SplitOptions& options, SplitState& state, RunHost& host);

}  // namespace parvenel

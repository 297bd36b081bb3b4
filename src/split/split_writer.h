// The split writer: copies a source into consecutive piece files "Part01", "Part02"... in steps
// of at most 4 MiB, pumping the host's messages and reading the stop flag after every step.
#pragma once

#include <cstdint>
#include <string>

#include "platform/run_host.h"
#include "split/split_state.h"

namespace parvenel {

// Most bytes one step copies; the host is pumped between steps.
inline constexpr int64_t kSplitChunk = 4 * 1024 * 1024;

struct SplitStep {
  int64_t bytes;     // to copy in this step
  bool closesPiece;  // the current piece is complete after it
};

// The next step when `done` of `sourceSize` bytes are copied and `inPiece` of them went into the
// current piece of `pieceSize` bytes (all 64-bit; requires done < sourceSize and inPiece <
// pieceSize). A piece closes when it is full or the source ends with the step.
SplitStep NextSplitStep(int64_t sourceSize, int64_t done, int64_t pieceSize, int64_t inPiece);

// Writes the file at `sourcePath` into pieces of state.PieceSize bytes in `folder`, which exists
// and holds no piece names yet; an empty source gets one empty "Part01". The gauge counts closed
// pieces. Returns true when the whole source was written, false when state.StopSplit ended the
// run early (the pieces written stay, none of them empty). File failures raise FileError after
// closing the files and hiding the gauge; pieces written so far stay.
bool SplitFile(const std::string& sourcePath, const std::string& folder, const SplitState& state,
               RunHost& host);

}  // namespace parvenel

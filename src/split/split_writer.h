// The split writer: copies a planned source into consecutive piece files "Part01", "Part02"... in
// steps of at most kStepBytes, pumping the host's messages and reading the stop flag after every
// step.
#pragma once

#include <cstdint>
#include <string>

#include "run/run_host.h"
#include "split/split_digests.h"
#include "split/split_plan.h"
#include "split/split_state.h"

namespace parvenel {

struct SplitStep {
  int64_t Bytes;     // to copy in this step
  bool ClosesPiece;  // the current piece is complete after it
};

// The next step when `done` of `sourceSize` bytes are copied and `inPiece` of them went into the
// current piece of `pieceSize` bytes (all 64-bit; requires done < sourceSize and inPiece <
// pieceSize). A piece closes when it is full or the source ends with the step.
SplitStep NextSplitStep(int64_t sourceSize, int64_t done, int64_t pieceSize, int64_t inPiece);

// Writes the planned source into pieces of plan.PieceSize bytes in `folder` (ending in the
// separator), which exists and holds no piece names yet; an empty source gets one empty "Part01".
// The gauge counts closed pieces, each synced before its step; the bytes go to the disk as they
// are written and leave the page cache once there. Returns, with the folder synced too, true when
// the whole source was written, false when state.StopSplit ended the run early (the pieces
// written stay, none of them empty). File failures, a source that ends before plan.SourceSize and
// a failed sync included, raise FileError after closing the files and hiding the gauge; pieces
// written so far stay.
// With `digests`, the bytes go through a buffer instead of the kernel's copy, and each piece's
// MD5 is added to digests->Pieces as it is completed; digests->Source is set to the whole
// source's MD5 only when the whole source was written.
bool SplitFile(SplitPlan plan, const std::string& folder, const SplitState& state, RunHost& host,
               SplitDigests* digests = nullptr);

}  // namespace parvenel

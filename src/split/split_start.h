// The start and stop requests of a split, which the window's "分割" and "停止" and parvenel-cli's
// split make: checks, result folder, plan, the run and its closing message, all through a RunHost.
#pragma once

#include "run/run_host.h"
#include "split/split_digests.h"
#include "split/split_options.h"
#include "split/split_state.h"

namespace parvenel {

enum class SplitOutcome {
  kRefused,    // a missing source or destination, or pieces larger than the destination's file
               // system holds, were reported; nothing was created
  kCompleted,  // every byte was written; "文件分割成功" was shown
  kStopped,    // the stop control ended the run early; "文件分割已停止" was shown
};

// Plans the source (state.PieceSize, PieceCount; a missing source's box), checks the
// destination (its box) and that its file system holds files as large as the largest piece (a
// box naming both sizes), shows the info line, creates a new result folder "result" +
// hhmmss in the destination (state.ResultDir), and with the start control disabled writes the
// pieces and shows the closing box. A failing plan raises before anything is created. File
// failures during the run raise FileError after the files are closed and the gauge hidden, with
// no closing box. The start control is enabled again however the run ends. What the run wrote is
// on the disk before its closing box, also after a stop. With `keepDigests`, the run digests as
// SplitFile does and, once it completed, hands the digests to it before "文件分割成功"; what it
// raises passes on, with no closing box (the window never asks for digests).
SplitOutcome StartSplit(const SplitOptions& options, SplitState& state, RunHost& host,
                        const SplitDigestsSink& keepDigests = {});

// Asks the running split to end after the step in progress.
void RequestSplitStop(SplitState& state);

}  // namespace parvenel

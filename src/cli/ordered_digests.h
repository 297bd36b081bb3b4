// The digests of many files, computed in parallel and reported in the files' order on the
// calling thread, with the progress drawn on the terminal meanwhile.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "digests/parallel_digests.h"
#include "md5/md5_lanes.h"
#include "terminal_run_host.h"

namespace parvenel::cli {

// The kernels of this run: those the CPU has, or only those named by the environment variable
// PARVENEL_MD5_KERNELS ("scalar", "avx2" or "avx512", each with the scalar one), so that tests
// can run each kernel through the command line. Raises std::runtime_error for another value.
Md5Kernels KernelsOfTheRun();

// Where the files to digest come from: appends the next few thousand at most to `paths`, and
// returns false once no more come.
using NextFiles = std::function<bool(std::vector<std::string>& paths)>;

// Hands the files that `next` gives to `digests` while few enough wait, and the result of each to
// `report` (with its index among them), in their order, as soon as its turn comes. When
// `nextMayWait` (the files come from a FIFO, say), every result is reported before `next` is
// asked again. `host` draws the files reported and the bytes read, its line erased before the
// reports. Returns false, leaving the rest unreported, when a stop signal set `stopFlag` (the flag
// `host` was made with); the engine is then stopping and takes no more files.
bool DigestInOrder(ParallelDigests& digests, const NextFiles& next, bool nextMayWait,
                   TerminalRunHost& host, const bool& stopFlag,
                   const std::function<void(size_t index, const FileDigest& result)>& report);

// DigestInOrder of the files of `paths`.
bool DigestInOrder(ParallelDigests& digests, const std::vector<std::string>& paths,
                   TerminalRunHost& host, const bool& stopFlag,
                   const std::function<void(size_t index, const FileDigest& result)>& report);

}  // namespace parvenel::cli

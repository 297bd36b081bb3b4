// The digests of many files, computed in parallel and reported in the files' order on the
// calling thread, with the progress drawn on the terminal meanwhile.
#pragma once

#include <functional>
#include <span>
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

// Takes the results of the files from index `first` on, in their order, as many as are in.
using ReportResults = std::function<void(size_t first, std::span<const FileDigest> results)>;

// Hands the files that `next` gives to `digests` while few enough wait, and their results to
// `report` in their order, each as soon as its turn comes, together with those in by then. When
// `nextMayWait` (the files come from a FIFO, say), every result is reported before `next` is
// asked again. `host` draws the files reported and the bytes read, its line erased before the
// reports. Returns false, leaving the rest unreported, when a stop signal set `stopFlag` (the flag
// `host` was made with); the engine is then stopping and takes no more files.
bool DigestInOrder(ParallelDigests& digests, const NextFiles& next, bool nextMayWait,
                   TerminalRunHost& host, const bool& stopFlag, const ReportResults& report);

// DigestInOrder of the files of `paths`.
bool DigestInOrder(ParallelDigests& digests, const std::vector<std::string>& paths,
                   TerminalRunHost& host, const bool& stopFlag, const ReportResults& report);

// Writes the lines gathered to standard output, many in one call, and empties them.
void WriteLines(std::string& lines);
// WriteLines once they hold more than a few pages, so that long names never gather many.
void WriteLinesOnceLong(std::string& lines);

}  // namespace parvenel::cli

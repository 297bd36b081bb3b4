// The digests of many files, computed in parallel and reported in the files' order on the
// calling thread, with the progress drawn on the terminal meanwhile.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "digests/parallel_digests.h"
#include "terminal_run_host.h"

namespace parvenel::cli {

// Hands over the result of each file to `report` (with its index), in the order of `paths`, as
// soon as its turn comes. `host` draws the files reported and the bytes read, its line erased
// before each report. Returns false, leaving the rest unreported, when a stop signal set
// `stopFlag` (the flag `host` was made with).
bool DigestInOrder(const std::vector<std::string>& paths, TerminalRunHost& host,
                   const bool& stopFlag,
                   const std::function<void(size_t index, const FileDigest& result)>& report);

}  // namespace parvenel::cli

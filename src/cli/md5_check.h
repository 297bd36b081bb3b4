// `md5 --check`: verifies the files named in checksum lists, reporting as `md5sum -c` does.
#pragma once

#include <string>
#include <vector>

namespace parvenel::cli {

enum class CheckReport {
  kAll,         // "name: OK", "name: FAILED", "name: FAILED open or read", and the warnings
  kFailures,    // --quiet: the same without the OK lines
  kStatusOnly,  // --status: no lines and no warnings; only the files' and lists' own errors
};

// Checks every entry of each list in turn, the names taken relative to the current folder;
// prints its lines on standard output and, after each list, md5sum's warnings on standard error.
// Returns the exit status: 0 when every file matched and every line was well formed, 1 when
// anything failed, 128 + the signal when one stopped the check.
int CheckLists(const std::vector<std::string>& lists, CheckReport report);

}  // namespace parvenel::cli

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

struct CheckOptions {
  CheckReport Report = CheckReport::kAll;
  bool Strict = false;  // --strict: an improperly formatted line fails the check
};

// Checks the entries of each list in turn as its lines come in, the names taken relative to the
// current folder; prints its lines on standard output and, after each list, md5sum's warnings on
// standard error. Returns md5sum's exit status: 0 when every listed file matched (lines that are
// improperly formatted are counted and warned about, and fail only when Strict), 1 when a file
// failed, a list could not be read or had no properly formatted line; 128 + the signal when one
// stopped the check, also while it waited on a list (a FIFO without a writer).
int CheckLists(const std::vector<std::string>& lists, const CheckOptions& options);

}  // namespace parvenel::cli

#include "md5_check.h"

#include <cstdint>
#include <iostream>

#include "checksum_list.h"
#include "commands.h"
#include "ordered_digests.h"
#include "platform/file_error.h"
#include "terminal_run_host.h"

namespace parvenel::cli {

namespace {

struct CheckCounts {
  int64_t Unreadable = 0;
  int64_t Mismatched = 0;
};

// md5sum's summary warning, "WARNING: 1 line is ..." or "WARNING: 2 lines are ...".
void Warn(int64_t count, const char* one, const char* many) {
  if (count == 0) return;
  std::cerr << "parvenel-cli: WARNING: " << count << ' ' << (count == 1 ? one : many) << '\n';
}

void ReportEntry(const ChecksumEntry& entry, const FileDigest& result, CheckReport report,
                 CheckCounts& counts) {
  const bool lines = report != CheckReport::kStatusOnly;
  if (!result.Digest) {
    // Standard error flushes standard output first: the two stay in order on one terminal.
    std::cerr << "parvenel-cli: " << result.Error << '\n';
    if (lines) std::cout << ReportedName(entry.Name) << ": FAILED open or read\n";
    ++counts.Unreadable;
  } else if (*result.Digest != entry.Digest) {
    if (lines) std::cout << ReportedName(entry.Name) << ": FAILED\n";
    ++counts.Mismatched;
  } else if (report == CheckReport::kAll) {
    std::cout << ReportedName(entry.Name) << ": OK\n";
  }
}

// Digests the files of `entries` and reports each; false when a stop ended it.
bool CheckEntries(const std::vector<ChecksumEntry>& entries, ParallelDigests& digests,
                  TerminalRunHost& host, const bool& stop, CheckReport report,
                  CheckCounts& counts) {
  if (entries.empty()) return true;
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (const ChecksumEntry& entry : entries) names.push_back(entry.Name);
  return DigestInOrder(digests, names, host, stop, [&](size_t index, const FileDigest& result) {
    ReportEntry(entries[index], result, report, counts);
  });
}

// Checks the entries of each piece of the list as it comes, so that neither an endless list nor
// a long one is ever held; false when a stop ended it. Raises FileError when the list cannot be
// read.
bool CheckList(ChecksumListFile& list, ParallelDigests& digests, TerminalRunHost& host,
               const bool& stop, CheckReport report, CheckCounts& counts) {
  std::vector<ChecksumEntry> entries;
  for (bool more = true; more;) {
    entries.clear();
    more = list.ReadMore(entries);
    host.PumpMessages();
    if (stop || !CheckEntries(entries, digests, host, stop, report, counts)) return false;
    // The next read may wait on the list's writer: what is checked goes out first.
    if (!entries.empty()) std::cout.flush();
  }
  return true;
}

void WarnAfterList(const ChecksumListText& text, const CheckCounts& counts) {
  Warn(text.ImproperLines(), "line is improperly formatted", "lines are improperly formatted");
  Warn(counts.Unreadable, "listed file could not be read", "listed files could not be read");
  Warn(counts.Mismatched, "computed checksum did NOT match", "computed checksums did NOT match");
}

}  // namespace

int CheckLists(const std::vector<std::string>& lists, const CheckOptions& options) {
  bool stop = false;
  TerminalRunHost host(stop, "files");
  ChecksumLineParser parser;
  ParallelDigests digests(WorkersPerCore(), KernelsOfTheRun());
  int status = kExitSuccess;
  for (const std::string& path : lists) {
    CheckCounts counts;
    try {
      ChecksumListFile list(path, parser);
      if (!CheckList(list, digests, host, stop, options.Report, counts)) {
        return host.StoppedExitStatus();
      }
      const ChecksumListText& text = list.Text();
      if (text.EntryLines() == 0) {
        std::cerr << "parvenel-cli: " << path << ": no properly formatted checksum lines found\n";
        status = kExitError;
        continue;
      }
      if (options.Report != CheckReport::kStatusOnly) WarnAfterList(text, counts);
      const bool improperFails = options.Strict && text.ImproperLines() > 0;
      if (counts.Unreadable + counts.Mismatched > 0 || improperFails) status = kExitError;
    } catch (const FileError& error) {
      if (host.Stopped()) return host.StoppedExitStatus();
      std::cerr << "parvenel-cli: " << error.what() << '\n';
      status = kExitError;
    }
  }
  return status;
}

}  // namespace parvenel::cli

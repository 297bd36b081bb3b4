#include "md5_check.h"

#include <iostream>

#include "checksum_list.h"
#include "commands.h"
#include "ordered_digests.h"
#include "platform/file_error.h"
#include "terminal_run_host.h"

namespace parvenel::cli {

namespace {

struct CheckCounts {
  int unreadable = 0;
  int mismatched = 0;
};

// md5sum's summary warning, "WARNING: 1 line is ..." or "WARNING: 2 lines are ...".
void Warn(int count, const char* one, const char* many) {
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
    ++counts.unreadable;
  } else if (*result.Digest != entry.Digest) {
    if (lines) std::cout << ReportedName(entry.Name) << ": FAILED\n";
    ++counts.mismatched;
  } else if (report == CheckReport::kAll) {
    std::cout << ReportedName(entry.Name) << ": OK\n";
  }
}

}  // namespace

int CheckLists(const std::vector<std::string>& lists, CheckReport report) {
  bool stop = false;
  TerminalRunHost host(stop, "files");
  ChecksumListReader reader;
  int status = kExitSuccess;
  for (const std::string& path : lists) {
    ChecksumList list;
    try {
      list = reader.Read(path);
    } catch (const FileError& error) {
      std::cerr << "parvenel-cli: " << error.what() << '\n';
      status = kExitError;
      continue;
    }
    if (list.Entries.empty()) {
      std::cerr << "parvenel-cli: " << path << ": no properly formatted checksum lines found\n";
      status = kExitError;
      continue;
    }
    std::vector<std::string> names;
    for (const ChecksumEntry& entry : list.Entries) names.push_back(entry.Name);
    CheckCounts counts;
    const bool finished =
        DigestInOrder(names, host, stop, [&](size_t index, const FileDigest& result) {
          ReportEntry(list.Entries[index], result, report, counts);
        });
    if (!finished) return host.StoppedExitStatus();
    if (report != CheckReport::kStatusOnly) {
      Warn(list.ImproperLines, "line is improperly formatted", "lines are improperly formatted");
      Warn(counts.unreadable, "listed file could not be read", "listed files could not be read");
      Warn(counts.mismatched, "computed checksum did NOT match",
           "computed checksums did NOT match");
    }
    // Unlike md5sum, a line that says nothing checkable fails the check: a damaged list must not
    // pass for a verified one.
    if (list.ImproperLines + counts.unreadable + counts.mismatched > 0) status = kExitError;
  }
  return status;
}

}  // namespace parvenel::cli

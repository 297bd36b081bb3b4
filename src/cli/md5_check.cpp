#include "md5_check.h"

#include <cstdint>
#include <deque>
#include <iostream>
#include <optional>

#include "checksum_list.h"
#include "commands.h"
#include "ordered_digests.h"
#include "platform/file_error.h"
#include "platform/files.h"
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

// Appends the entry's line, if it has one, to `lines`.
void ReportEntry(const ChecksumEntry& entry, const FileDigest& result, CheckReport report,
                 CheckCounts& counts, std::string& lines) {
  const bool lined = report != CheckReport::kStatusOnly;
  const char* verdict = nullptr;
  if (!result.Digest) {
    // Standard error flushes standard output first: the two stay in order on one terminal.
    WriteLines(lines);
    std::cerr << "parvenel-cli: " << result.Error << '\n';
    if (lined) verdict = ": FAILED open or read\n";
    ++counts.Unreadable;
  } else if (*result.Digest != entry.Digest) {
    if (lined) verdict = ": FAILED\n";
    ++counts.Mismatched;
  } else if (report == CheckReport::kAll) {
    verdict = ": OK\n";
  }
  if (verdict != nullptr) (lines += ReportedName(entry.Name)) += verdict;
}

// Checks the entries of the list as its pieces come, a few thousand of them waiting at most, so
// that neither an endless list nor a long one is ever held; false when a stop ended it. A list
// that may wait on its writer (one that is not a regular file) is read on only once every entry
// read so far is reported and its lines are out. Raises FileError when the list cannot be read,
// once the entries before are reported.
bool CheckList(const std::string& path, ChecksumListFile& list, ParallelDigests& digests,
               TerminalRunHost& host, const bool& stop, CheckReport report, CheckCounts& counts) {
  const bool mayWait = !FileExists(path);
  std::deque<ChecksumEntry> waiting;
  std::vector<ChecksumEntry> entries;
  std::optional<FileError> failure;
  const auto next = [&](std::vector<std::string>& names) {
    if (mayWait) std::cout.flush();
    host.PumpMessages();
    if (stop) return false;
    entries.clear();
    bool more = false;
    try {
      more = list.ReadMore(entries);
    } catch (const FileError& error) {
      failure = error;
    }
    for (ChecksumEntry& entry : entries) {
      names.push_back(entry.Name);
      waiting.push_back(std::move(entry));
    }
    return more;
  };
  std::string lines;
  const bool finished = DigestInOrder(
      digests, next, mayWait, host, stop, [&](size_t, std::span<const FileDigest> results) {
        for (const FileDigest& result : results) {
          ReportEntry(waiting.front(), result, report, counts, lines);
          waiting.pop_front();
          WriteLinesOnceLong(lines);
        }
        WriteLines(lines);
      });
  if (failure) throw *failure;
  return finished && !stop;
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
      if (!CheckList(path, list, digests, host, stop, options.Report, counts)) {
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

#include "ordered_digests.h"

#include <chrono>

#include "run/progress_guard.h"

namespace parvenel::cli {

namespace {

// How long the wait for a file's digest goes before the progress and the signals are looked at.
constexpr auto kLookInterval = std::chrono::milliseconds(100);

}  // namespace

bool DigestInOrder(const std::vector<std::string>& paths, TerminalRunHost& host,
                   const bool& stopFlag,
                   const std::function<void(size_t index, const FileDigest& result)>& report) {
  ParallelDigests digests(paths, WorkersPerCore());
  const ProgressGuard gauge(host, static_cast<int>(paths.size()));
  for (size_t index = 0; index < paths.size(); ++index) {
    const FileDigest* result;
    while ((result = digests.WaitFor(index, kLookInterval)) == nullptr) {
      host.ReportBytesDone(digests.BytesRead());
      host.PumpMessages();
      if (stopFlag) return false;
    }
    host.EraseLine();
    report(index, *result);
    // The gauge's position is drawn with the next bytes, so that many small files do not
    // redraw it once each.
    host.SetProgressPosition(static_cast<int>(index + 1));
    host.ReportBytesDone(digests.BytesRead());
    host.PumpMessages();
    if (stopFlag) return false;
  }
  return true;
}

}  // namespace parvenel::cli

#include "ordered_digests.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string_view>

#include "run/progress_guard.h"

namespace parvenel::cli {

namespace {

// How long the wait for a file's digest goes before the progress and the signals are looked at.
constexpr auto kLookInterval = std::chrono::milliseconds(100);
// Files handed to the engine and not yet reported, at most: their paths and results are what a
// long list of files costs. More are handed over when half of them are reported.
constexpr size_t kMostWaiting = 4096;
// The bytes of lines gathered before they are written.
constexpr size_t kLongLines = 64 << 10;

}  // namespace

Md5Kernels KernelsOfTheRun() {
  const Md5CpuFeatures cpu = DetectMd5CpuFeatures();
  const char* const chosen = std::getenv("PARVENEL_MD5_KERNELS");
  if (chosen == nullptr) return Md5Kernels(cpu);
  const std::string_view name = chosen;
  if (name == "scalar") return Md5Kernels(Md5CpuFeatures{});
  if (name == "avx2") return Md5Kernels(Md5CpuFeatures{.Avx2 = cpu.Avx2});
  if (name == "avx512") return Md5Kernels(Md5CpuFeatures{.Avx512f = cpu.Avx512f});
  throw std::runtime_error("PARVENEL_MD5_KERNELS=" + std::string(name) +
                           ": not scalar, avx2 or avx512");
}

bool DigestInOrder(ParallelDigests& digests, const NextFiles& next, bool nextMayWait,
                   TerminalRunHost& host, const bool& stopFlag, const ReportResults& report) {
  const ProgressGuard gauge(host, 0);
  size_t added = 0;
  size_t reported = 0;
  bool more = true;
  std::vector<std::string> paths;
  std::vector<FileDigest> results;
  for (;;) {
    while (more && added - reported <= kMostWaiting / 2 && (!nextMayWait || added == reported)) {
      paths.clear();
      more = next(paths);
      added += paths.size();
      digests.Add(std::move(paths));
      host.SetProgressMaximum(static_cast<int>(added));
    }
    if (reported == added && !more) return true;
    results.clear();
    digests.TakeResults(results, kLookInterval);
    // What is reported goes out while the next file is awaited (on a FIFO, say).
    if (results.empty()) std::cout.flush();
    if (!results.empty()) {
      host.EraseLine();
      report(reported, results);
      reported += results.size();
    }
    // The gauge's position is drawn with the next bytes, so that many small files do not
    // redraw it once each.
    host.SetProgressPosition(static_cast<int>(reported));
    host.ReportBytesDone(digests.BytesRead());
    host.PumpMessages();
    if (stopFlag) return false;
  }
}

bool DigestInOrder(ParallelDigests& digests, const std::vector<std::string>& paths,
                   TerminalRunHost& host, const bool& stopFlag, const ReportResults& report) {
  size_t handed = 0;
  const auto next = [&](std::vector<std::string>& batch) {
    const size_t count = std::min(kMostWaiting / 2, paths.size() - handed);
    batch.assign(paths.begin() + handed, paths.begin() + handed + count);
    handed += count;
    return handed < paths.size();
  };
  return DigestInOrder(digests, next, false, host, stopFlag, report);
}

void WriteLines(std::string& lines) {
  std::cout.write(lines.data(), static_cast<std::streamsize>(lines.size()));
  lines.clear();
}

void WriteLinesOnceLong(std::string& lines) {
  if (lines.size() > kLongLines) WriteLines(lines);
}

}  // namespace parvenel::cli

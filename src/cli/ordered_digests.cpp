#include "ordered_digests.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <stdexcept>
#include <string_view>

#include "run/progress_guard.h"

namespace parvenel::cli {

namespace {

// How long the wait for a file's digest goes before the progress and the signals are looked at.
constexpr auto kLookInterval = std::chrono::milliseconds(100);
// Files handed to the engine and not yet reported, at most, and the bytes of their paths: their
// paths (held by the caller and the engine, and in the errors of those that fail) and results are
// what a long list of files costs. More are handed over when half of either is reported.
constexpr size_t kMostWaiting = 4096;
constexpr size_t kMostWaitingBytes = 2 << 20;
// The bytes of lines gathered before they are written.
constexpr size_t kLongLines = 64 << 10;
// Handed no more than this at once, the C library writes standard output in pieces of its buffer
// (of 4 KiB for a pipe), each of which a pipe takes whole or, after a stop, not at all. A larger
// piece would go to the pipe in one write, which a stop can cut short after part of it; the
// library would then write on, waiting again on a pipe that nobody reads.
constexpr size_t kOutputPiece = 4096;

// The files handed to the engine and not yet reported, in their order.
class WaitingFiles {
 public:
  bool HasRoom() const {
    return pathBytes_.size() <= kMostWaiting / 2 && bytes_ <= kMostWaitingBytes / 2;
  }
  size_t Count() const { return pathBytes_.size(); }

  void Add(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
      pathBytes_.push_back(path.size());
      bytes_ += path.size();
    }
  }

  void Reported(size_t count) {
    for (; count > 0; --count) {
      bytes_ -= pathBytes_.front();
      pathBytes_.pop_front();
    }
  }

 private:
  std::deque<size_t> pathBytes_;
  size_t bytes_ = 0;
};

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
  WaitingFiles waiting;
  bool more = true;
  std::vector<std::string> paths;
  std::vector<FileDigest> results;
  for (;;) {
    while (more && waiting.HasRoom() && (!nextMayWait || waiting.Count() == 0)) {
      paths.clear();
      more = next(paths);
      added += paths.size();
      waiting.Add(paths);
      digests.Add(std::move(paths));
      host.SetProgressMaximum(static_cast<int>(added));
    }
    if (waiting.Count() == 0 && !more) return true;
    results.clear();
    digests.TakeResults(results, kLookInterval);
    // What is reported goes out while the next file is awaited (on a FIFO, say).
    if (results.empty()) std::cout.flush();
    if (!results.empty()) {
      host.EraseLine();
      report(reported, results);
      reported += results.size();
      waiting.Reported(results.size());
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
    size_t bytes = 0;
    for (;
         handed < paths.size() && batch.size() < kMostWaiting / 2 && bytes < kMostWaitingBytes / 2;
         ++handed) {
      batch.push_back(paths[handed]);
      bytes += paths[handed].size();
    }
    return handed < paths.size();
  };
  return DigestInOrder(digests, next, false, host, stopFlag, report);
}

void WriteLines(std::string& lines) {
  for (size_t at = 0; at < lines.size(); at += kOutputPiece) {
    std::cout.write(lines.data() + at,
                    static_cast<std::streamsize>(std::min(kOutputPiece, lines.size() - at)));
  }
  lines.clear();
}

void WriteLinesOnceLong(std::string& lines) {
  if (lines.size() > kLongLines) WriteLines(lines);
}

}  // namespace parvenel::cli

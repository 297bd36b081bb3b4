#include "parallel_digests.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "md5/md5_file_reader.h"
#include "platform/file_error.h"

namespace parvenel::cli {

struct ParallelDigests::Work {
  explicit Work(std::vector<std::string> files) : paths(std::move(files)), results(paths.size()) {}

  const std::vector<std::string> paths;
  std::atomic<size_t> nextFile = 0;
  std::atomic<int64_t> bytesRead = 0;
  std::atomic<bool> stopping = false;
  std::mutex mutex;
  std::condition_variable resultArrived;
  std::vector<std::optional<FileDigest>> results;  // under mutex; each set once it is in
  size_t arrivedCount = 0;                         // under mutex
};

unsigned WorkersPerCore() { return std::max(1u, std::thread::hardware_concurrency()); }

ParallelDigests::ParallelDigests(std::vector<std::string> paths, unsigned workers)
    : work_(std::make_shared<Work>(std::move(paths))) {
  const size_t count = std::min<size_t>(std::max(1u, workers), work_->paths.size());
  for (size_t i = 0; i < count; ++i) workers_.emplace_back(DigestFiles, work_);
}

ParallelDigests::~ParallelDigests() {
  work_->stopping = true;
  bool allArrived;
  {
    const std::lock_guard lock(work_->mutex);
    allArrived = work_->arrivedCount == work_->paths.size();
  }
  for (std::thread& worker : workers_) {
    if (allArrived) {
      worker.join();
    } else {
      worker.detach();
    }
  }
}

const FileDigest* ParallelDigests::WaitFor(size_t index, std::chrono::milliseconds timeout) {
  std::unique_lock lock(work_->mutex);
  const bool arrived = work_->resultArrived.wait_for(
      lock, timeout, [&] { return work_->results[index].has_value(); });
  return arrived ? &*work_->results[index] : nullptr;
}

int64_t ParallelDigests::BytesRead() const {
  return work_->bytesRead.load(std::memory_order_relaxed);
}

void ParallelDigests::DigestFiles(const std::shared_ptr<Work>& work) {
  Md5FileReader reader;
  const auto countBytes = [&work](size_t bytes) {
    work->bytesRead.fetch_add(static_cast<int64_t>(bytes), std::memory_order_relaxed);
    return !work->stopping.load(std::memory_order_relaxed);
  };
  for (size_t index; (index = work->nextFile++) < work->paths.size() && !work->stopping;) {
    FileDigest result;
    try {
      result.Digest = reader.Digest(work->paths[index], countBytes);
      if (!result.Digest) return;  // stopped
    } catch (const FileError& error) {
      result.Error = error.what();
    }
    {
      const std::lock_guard lock(work->mutex);
      work->results[index] = std::move(result);
      ++work->arrivedCount;
    }
    work->resultArrived.notify_all();
  }
}

}  // namespace parvenel::cli

#include "parallel_digests.h"

#include <algorithm>

#include "md5/md5_file_reader.h"
#include "platform/file_error.h"

namespace parvenel::cli {

unsigned WorkersPerCore() { return std::max(1u, std::thread::hardware_concurrency()); }

ParallelDigests::ParallelDigests(const std::vector<std::string>& paths, unsigned workers)
    : paths_(paths), results_(paths.size()), arrived_(paths.size(), false) {
  const size_t count = std::min<size_t>(std::max(1u, workers), paths.size());
  for (size_t i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
}

ParallelDigests::~ParallelDigests() {
  stopping_ = true;
  for (std::thread& worker : workers_) worker.join();
}

const FileDigest* ParallelDigests::WaitFor(size_t index, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!resultArrived_.wait_for(lock, timeout, [&] { return arrived_[index]; })) return nullptr;
  return &results_[index];
}

void ParallelDigests::Work() {
  Md5FileReader reader;
  const auto countBytes = [this](size_t bytes) {
    bytesRead_.fetch_add(static_cast<int64_t>(bytes), std::memory_order_relaxed);
    return !stopping_.load(std::memory_order_relaxed);
  };
  for (size_t index; (index = nextFile_++) < paths_.size() && !stopping_;) {
    FileDigest result;
    try {
      result.Digest = reader.Digest(paths_[index], countBytes);
      if (!result.Digest) return;  // stopped
    } catch (const FileError& error) {
      result.Error = error.what();
    }
    {
      const std::lock_guard lock(mutex_);
      results_[index] = std::move(result);
      arrived_[index] = true;
    }
    resultArrived_.notify_all();
  }
}

}  // namespace parvenel::cli

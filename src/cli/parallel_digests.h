// The MD5s of many files computed at once, on worker threads that each keep one read buffer, and
// handed over in the files' own order.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "md5/md5.h"

namespace parvenel::cli {

struct FileDigest {
  std::optional<Md5Digest> Digest;  // none when the file could not be read
  std::string Error;                // then the FileError's text
};

// One worker per core of this machine, at least one.
unsigned WorkersPerCore();

class ParallelDigests {
 public:
  // Starts digesting `paths`, which must outlive the object, on `workers` threads (at least one,
  // never more than there are files). Each worker takes the next file not taken yet.
  ParallelDigests(const std::vector<std::string>& paths, unsigned workers);
  // Stops the workers after the read each is doing and waits for them.
  ~ParallelDigests();
  ParallelDigests(const ParallelDigests&) = delete;
  ParallelDigests& operator=(const ParallelDigests&) = delete;

  // The result for paths[index] once it is there, waiting for it at most `timeout`; null when
  // it is not there yet. It stays valid as long as the object.
  const FileDigest* WaitFor(size_t index, std::chrono::milliseconds timeout);
  // Bytes the workers have read so far, of files finished or not.
  int64_t BytesRead() const { return bytesRead_.load(std::memory_order_relaxed); }

 private:
  void Work();

  const std::vector<std::string>& paths_;
  std::atomic<size_t> nextFile_ = 0;
  std::atomic<int64_t> bytesRead_ = 0;
  std::atomic<bool> stopping_ = false;
  std::mutex mutex_;
  std::condition_variable resultArrived_;
  std::vector<FileDigest> results_;
  std::vector<bool> arrived_;  // under mutex_
  std::vector<std::thread> workers_;
};

}  // namespace parvenel::cli

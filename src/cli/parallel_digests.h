// The MD5s of many files computed at once, on worker threads that each keep one read buffer, and
// handed over in the files' own order.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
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
  // Starts digesting `paths` on `workers` threads (at least one, never more than there are
  // files). Each worker takes the next file that no other has taken.
  ParallelDigests(std::vector<std::string> paths, unsigned workers);
  // Once every result is in, waits for the workers. Before that, tells them to stop after the
  // read each is doing and leaves them to it, so that a worker waiting on a file that never
  // comes (a FIFO without a writer) does not hold up a stop.
  ~ParallelDigests();
  ParallelDigests(const ParallelDigests&) = delete;
  ParallelDigests& operator=(const ParallelDigests&) = delete;

  // The result for the file at `index` once it is in, waiting for it at most `timeout`; null
  // when it is not in yet. It stays valid as long as the object.
  const FileDigest* WaitFor(size_t index, std::chrono::milliseconds timeout);
  // Bytes the workers have read so far, of files finished or not.
  int64_t BytesRead() const;

 private:
  struct Work;
  static void DigestFiles(const std::shared_ptr<Work>& work);

  std::shared_ptr<Work> work_;  // shared with the workers, which may outlive the object
  std::vector<std::thread> workers_;
};

}  // namespace parvenel::cli

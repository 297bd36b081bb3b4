// The MD5s of many files computed at once and handed over in the files' own order. One thread per
// storage device reads its files in long runs, one run at a time; one thread per core hashes many
// files together in the lanes of its vector registers.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "md5/md5.h"
#include "md5/md5_lanes.h"

namespace parvenel {

namespace digests {
struct Work;
}

struct FileDigest {
  std::optional<Md5Digest> Digest;  // none when the file could not be read
  std::string Error;                // then the FileError's text
};

// One worker per core this process may use, at least one.
unsigned WorkersPerCore();

class ParallelDigests {
 public:
  // Starts digesting `paths` with `workers` hashing threads (at least one, never more than there
  // are files), which fold the streams with `kernels`. A device reads on from the file it read last
  // while the hashing keeps up with it, and opens more of its files when the hashing is faster: a
  // disk that seeks is read one file after another, a fast one keeps every lane busy.
  ParallelDigests(std::vector<std::string> paths, unsigned workers,
                  Md5Kernels kernels = Md5Kernels());
  // Once every result is in, waits for the threads. Before that, tells them to stop after the
  // read or the hashing each is doing and leaves them to it, so that a reader waiting on a file
  // that never comes (a FIFO without a writer) does not hold up a stop.
  ~ParallelDigests();
  ParallelDigests(const ParallelDigests&) = delete;
  ParallelDigests& operator=(const ParallelDigests&) = delete;

  // The result for the file at `index` once it is in, waiting for it at most `timeout`; null
  // when it is not in yet. It stays valid as long as the object.
  const FileDigest* WaitFor(size_t index, std::chrono::milliseconds timeout);
  // Bytes read so far, of files finished or not.
  int64_t BytesRead() const;

 private:
  std::shared_ptr<digests::Work> work_;  // shared with the threads, which may outlive the object
  std::vector<std::thread> threads_;
};

}  // namespace parvenel

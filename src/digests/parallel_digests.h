// The MD5s of many files computed at once and handed back in the order the files were handed
// over. One thread per core opens, reads and hashes its files itself, many together in the lanes
// of its vector registers; a file of a disk that is not in memory is read by one thread per
// storage device in long runs, one run at a time; files that are not regular files (a FIFO, a
// device) are read one after another by a thread of their own, so that an open that waits holds
// up nothing else.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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
  // Starts `hashers` hashing threads (at least one), which fold the files with `kernels`. The
  // memory the engine holds does not grow with the files: what grows is only what the caller
  // hands over and has not taken back.
  explicit ParallelDigests(unsigned hashers, Md5Kernels kernels = Md5Kernels());
  // Once every result is in, waits for the threads. Before that, tells them to stop after the
  // read or the hashing each is doing and leaves them to it, so that a thread waiting on a file
  // that never comes (a FIFO without a writer) does not hold up a stop.
  ~ParallelDigests();
  ParallelDigests(const ParallelDigests&) = delete;
  ParallelDigests& operator=(const ParallelDigests&) = delete;

  // Hands over files to digest after those handed over before. Each costs its path and its result
  // until the result is taken, so a caller with very many files hands them over a few thousand
  // at a time.
  void Add(std::vector<std::string> paths);
  // Files handed over whose results have not been taken.
  size_t Waiting() const;
  // Appends to `results` the results that are in of the earliest files not taken yet, in their
  // order, up to the first one not in; waits up to `timeout` for the first. Appends nothing when
  // it is not in by then, or when nothing waits.
  void TakeResults(std::vector<FileDigest>& results, std::chrono::milliseconds timeout);
  // Bytes read so far, of files finished or not.
  int64_t BytesRead() const;

 private:
  std::shared_ptr<digests::Work> work_;  // shared with the threads, which may outlive the object
};

}  // namespace parvenel

// What the threads of ParallelDigests share: the files, their streams between the device readers
// and the hashers, the pool of read buffers, and the results. Everything marked so is under
// `mutex`; `changed` is told whenever any of it changes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "md5/md5.h"
#include "md5/md5_lanes.h"
#include "parallel_digests.h"
#include "platform/files.h"

namespace parvenel::cli::digests {

// Each file is read in runs this long: a disk that seeks pays its seek once per run at most, and a
// run is a whole number of blocks, so only a file's last run leaves a tail for the scalar code.
inline constexpr size_t kRunBytes = 4 << 20;
// A stream holds at most this many runs: one being hashed, one read meanwhile.
inline constexpr size_t kRunsPerStream = 2;
// Files open at once, over all devices: the widest kernel's lanes, which also bounds the buffers
// (kMaxStreams * kRunsPerStream * kRunBytes, 256 MiB).
inline constexpr size_t kMaxStreams = kMaxMd5Lanes;

struct Run {
  std::unique_ptr<uint8_t[]> bytes{new uint8_t[kRunBytes]};
  size_t size = 0;    // bytes read into it
  size_t hashed = 0;  // of those, folded into the stream's state
};

// One file between its opening and its result.
struct Stream {
  size_t file = 0;                        // its index in the paths
  File reading;                           // the reader's alone: open until all is read
  int64_t reportedSize = 0;               // the reader's alone
  int64_t bytesRead = 0;                  // the reader's alone
  Md5State state;                         // the hasher's alone
  std::deque<std::unique_ptr<Run>> runs;  // under mutex: read and not yet hashed, in file order
  bool allRead = false;                   // under mutex: no more runs come
  std::string error;                      // under mutex: why no more come, when a read failed
};

// The files of one device, read by one thread in the files' order.
struct Device {
  std::vector<size_t> files;
  size_t nextFile = 0;               // under mutex: the next to open
  std::vector<Stream*> reading;      // under mutex: opened and not all read, in file order
  const Stream* lastRead = nullptr;  // under mutex: the stream the last run was read for
};

struct Work {
  Work(std::vector<std::string> files, unsigned hashers);

  // Hands a run back for other reads. Under mutex.
  void Recycle(std::unique_ptr<Run> run);
  // Records the file's result. Under mutex.
  void Post(size_t file, FileDigest result);
  bool AllArrived() const { return arrivedCount == paths.size(); }  // under mutex

  const std::vector<std::string> paths;
  const Md5Kernels kernels;
  std::atomic<int64_t> bytesRead = 0;
  std::atomic<bool> stopping = false;

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Device> devices;
  size_t streamsPerDevice = 0;
  // Under mutex: the streams of each hasher, which owns them until their results are posted.
  std::vector<std::vector<std::unique_ptr<Stream>>> hasherStreams;
  std::vector<std::unique_ptr<Run>> freeRuns;      // under mutex
  size_t runsMade = 0;                             // under mutex
  std::vector<std::optional<FileDigest>> results;  // under mutex: each set once, when it is in
  size_t arrivedCount = 0;                         // under mutex
};

// The thread of one device: opens its files in order and reads them in runs, one at a time.
void ReadDevice(const std::shared_ptr<Work>& work, Device& device);

// The thread of one core: hashes its streams together in the lanes of the best kernel for the
// number that have bytes at hand, and finishes each stream when its last run is hashed.
void HashStreams(const std::shared_ptr<Work>& work, size_t hasher);

}  // namespace parvenel::cli::digests

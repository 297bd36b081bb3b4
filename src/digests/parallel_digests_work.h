// What the threads of ParallelDigests share: the files, their streams between the device readers
// and the hashers, the pool of read buffers, and the results. Everything marked so is under
// `Mutex`. Each kind of thread waits on a condition of its own, told only of the changes that
// may give it something to do, so that no thread is woken for every chunk of another's.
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

#include "digests/parallel_digests.h"
#include "md5/md5.h"
#include "md5/md5_lanes.h"
#include "platform/buffer_arena.h"
#include "platform/files.h"

namespace parvenel::digests {

// Reads go into chunks of this size, each handed to the hashing as soon as it is read: a whole
// number of blocks, so that only a file's last chunk leaves a tail for the scalar code. Small
// enough that cached files, two chunks each, touch little fresh memory (which costs its
// clearing); large enough that a disk's reads are not drowned in calls and wake-ups.
inline constexpr size_t kChunkBytes = 512 << 10;
// A device reads a run of up to this many chunks of one file (4 MiB) before it turns to another
// file: a disk that seeks pays a seek per run at most.
inline constexpr size_t kRunChunks = 8;
// Files open at once, over all devices: the widest kernel's lanes.
inline constexpr size_t kMaxStreams = kMaxMd5Lanes;
// Chunks in memory at once (96 MiB): a stream read from the disk holds up to a run and a chunk,
// but the streams that are hashed together run out of bytes together and are not all refilled at
// once. A stream read from memory holds two at most (the one hashed and the next), and the chunks
// used again are those already touched, so cached files touch a third of them.
inline constexpr size_t kMaxChunks = 3 * kMaxStreams * ((1 << 20) / kChunkBytes);

// kChunkBytes of the arena.
struct Chunk {
  uint8_t* Bytes = nullptr;
  size_t Size = 0;    // bytes read into it
  size_t Hashed = 0;  // of those, folded into the stream's state
};

struct Device;

// One file between its opening and its result. A file all in memory when it is opened is read by
// its hasher, so that every core shares the copying of cached files; the others, and what memory
// no longer holds, by its device's thread.
struct Stream {
  size_t Index = 0;           // its index in the paths
  Device* Source = nullptr;   // the device it is read from
  File Reading;               // the thread's that reads it (BeingRead): open until all is read
  int64_t ReportedSize = 0;   // the same
  int64_t BytesRead = 0;      // the same
  Md5State State;             // the hasher's alone
  std::deque<Chunk*> Chunks;  // under Mutex: read, not all hashed, in file order
  Chunk* Filling = nullptr;   // under Mutex: read in part, to be read on before it is hashed
  bool InMemory = false;      // all of it was in memory when it was opened
  bool BeingRead = false;     // under Mutex: a thread reads into it, the lock released
  bool MissedCache = false;   // under Mutex: memory no longer held the rest when last asked
  bool AllRead = false;       // under Mutex: no more chunks come
  std::string Error;          // under Mutex: why no more come, when a read failed
};

// The files of one device, read by one thread in the files' order.
struct Device {
  std::vector<size_t> Files;
  size_t NextFile = 0;               // under Mutex: the next to open
  std::vector<Stream*> Reading;      // under Mutex: opened and not all read, in file order
  const Stream* LastRead = nullptr;  // under Mutex: the stream the last chunk was read for
};

struct Work {
  Work(std::vector<std::string> files, unsigned hashers, Md5Kernels kernels);

  // A chunk for the next read, or null when all are in use. Under Mutex.
  Chunk* TakeFreeChunk();
  // Hands a chunk back for other reads, and tells every thread when none was free. Under Mutex.
  void Recycle(Chunk* chunk);
  // Records the file's result, and tells Arrived. Under Mutex.
  void Post(size_t file, FileDigest result);
  bool AllArrived() const { return ArrivedCount == Paths.size(); }  // under Mutex

  const std::vector<std::string> Paths;
  const Md5Kernels Kernels;
  std::atomic<int64_t> BytesRead = 0;
  std::atomic<bool> Stopping = false;

  std::mutex Mutex;
  // The devices' threads: a stream they read has room, a chunk is free again, a stream ends.
  std::condition_variable DeviceWork;
  // The hashers: a device delivered a chunk or opened a file, all results are in.
  std::condition_variable HasherWork;
  // The caller: a result came.
  std::condition_variable Arrived;
  std::vector<Device> Devices;
  size_t StreamsPerDevice = 0;
  // The streams a hasher may expect to hash together: its share of those open at once.
  size_t LanesPerHasher = 0;
  size_t Unopened = 0;  // under Mutex: files no device has opened yet
  // Under Mutex: the streams of each hasher, which owns them until their results are posted.
  std::vector<std::vector<std::unique_ptr<Stream>>> HasherStreams;
  BufferArena Arena{kMaxChunks * kChunkBytes};
  std::vector<Chunk> Chunks;
  // Under Mutex. Taken last in, first out: the chunks used again are those already touched.
  std::vector<Chunk*> FreeChunks;
  std::vector<std::optional<FileDigest>> Results;  // under Mutex: each set once, when it is in
  size_t ArrivedCount = 0;                         // under Mutex
};

// Reads a chunk's worth into the stream (on into its part-read chunk, else into a free one), the
// lock released meanwhile, and hands it over once full or at the file's end. A hasher
// (`byHasher`) reads what memory holds alone, a device's thread from the disk. Returns false when
// it read nothing: no chunk was free, or memory held none of the rest. The stream must be free to
// read: not AllRead, not BeingRead.
bool ReadChunkInto(Work& work, Stream& stream, std::unique_lock<std::mutex>& lock, bool byHasher);

// The thread of one device: opens its files in order and reads them in runs, one at a time.
void ReadDevice(const std::shared_ptr<Work>& work, Device& device);

// The thread of one core: hashes its streams together in the lanes of the best kernel for the
// number that have bytes at hand, and finishes each stream when its last chunk is hashed.
void HashStreams(const std::shared_ptr<Work>& work, size_t hasher);

}  // namespace parvenel::digests

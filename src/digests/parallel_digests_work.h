// What the threads of ParallelDigests share: the files handed over and their results, the streams
// that the devices' threads read for the hashers, the chunks they read into, and the files that
// are not regular. Everything marked so is under `Mutex`. Each kind of thread waits on a condition
// of its own, told only of what may give it something to do.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "digests/parallel_digests.h"
#include "md5/md5_lanes.h"
#include "platform/buffer_arena.h"
#include "platform/files.h"

namespace parvenel::digests {

using Clock = std::chrono::steady_clock;
using Lock = std::unique_lock<std::mutex>;

// Each lane of a hasher has a buffer of its own: long enough that the reads of a few streams cost
// little beside their hashing, and all the lanes of all the cores together hold at most
// kLaneBudgetBytes.
inline constexpr size_t kMostLaneBytes = 64 << 10;
inline constexpr size_t kLeastLaneBytes = 16 << 10;
inline constexpr size_t kLaneBudgetBytes = 4 << 20;
// What the hasher's streams read, a read each, before their lanes hash it: little enough to be
// still in the core's own cache then (half the 1 to 2 MiB of today's cores, beside the page cache's
// bytes that the reads pass through it), where the hashing finds it and the next reads write over
// it at the cache's speed. Each stream reads its share, at least kLeastLaneBytes, at most its
// buffer.
inline constexpr size_t kRoundBytes = 512 << 10;
// Buffers that all begin at one offset within a page are hashed slower (the core seems to take the
// lanes' loads for ones of stores 4 KiB apart): each begins a cache line further on than the one
// before, which takes a page more in all.
inline constexpr size_t kStaggerBytes = 64;
inline constexpr size_t kStaggeredBuffers = 4096 / kStaggerBytes;
// The mappings of a lone hasher's files (Work::MapBytes) hold at most this much in all, and each at
// most kMostMapBytes: shorter ones cost as much to make and end as a copy of their bytes.
inline constexpr size_t kMapBudgetBytes = 8 << 20;
inline constexpr size_t kMostMapBytes = 1 << 20;
// A file of at most this size (a read of the disk's read-ahead) is read by its hasher wherever it
// is; a larger one only when memory holds all of it (where it may be mapped instead: MapBytes),
// else by its device's thread.
inline constexpr int64_t kSmallFileBytes = 128 << 10;
// The devices' threads read into chunks of this size, each handed to the hashing as soon as it is
// read; all devices together have kChunks (3 MiB), and a run of one file is at most that long.
inline constexpr size_t kChunkBytes = 256 << 10;
inline constexpr size_t kChunks = 12;

struct Chunk {
  uint8_t* Bytes = nullptr;
  size_t Size = 0;  // bytes read into it: all of it, unless the file ended in it
};

struct Device;

// A file that its device's thread opens and reads, and a hasher hashes. The hasher's own files
// are its thread's alone (KeepOpenFilesOfThisThreadApart), so the device's thread opens the file
// again.
struct DeviceStream {
  size_t Index = 0;
  std::string Path;
  Device* Source = nullptr;
  File Reading;               // the device thread's: open from its first run until all is read
  int64_t ReportedSize = 0;   // the same
  int64_t BytesRead = 0;      // the same
  std::deque<Chunk*> Chunks;  // under Mutex: read and not yet taken by the hasher, in file order
  bool BeingRead = false;     // under Mutex: the device's thread reads into it, the lock released
  bool AllRead = false;       // under Mutex: no more chunks come
  bool Special = false;       // under Mutex: no regular file any more: the special files' thread's
  std::string Error;          // under Mutex: why no more come, when the open or a read failed
};

// The streams of one device, read by one thread.
struct Device {
  // Under Mutex: handed over by the hashers and not yet finished by them, in file order.
  std::vector<std::unique_ptr<DeviceStream>> Streams;
  const DeviceStream* LastRead = nullptr;  // under Mutex: the stream the last chunk was read for
};

// A file handed over and its result, once it is in.
struct Slot {
  std::string Path;
  std::optional<FileDigest> Result;
};

struct ClaimedFile {
  size_t Index;
  std::string Path;
};

struct alignas(64) ByteCounter {
  std::atomic<int64_t> Bytes = 0;
};

struct Work : std::enable_shared_from_this<Work> {
  Work(unsigned hashers, Md5Kernels kernels);

  // Moves to `files` up to `most` of the files no hasher has claimed yet, the earliest first.
  // Under Mutex.
  void Claim(size_t most, std::vector<ClaimedFile>& files);
  // The streams a hasher may hold at once: its share of the files in hand, at most the widest
  // kernel's lanes. Under Mutex.
  size_t StreamsPerHasher() const;
  // Records the file's result. Under Mutex.
  void Post(size_t file, FileDigest result);
  // Wakes the caller, once the lock is released (Unlock), when the result it waits for is in and
  // it has waited long enough, or enough results in a row are in to be worth its wake-up: once
  // after the results posted together. Under Mutex.
  void WakeCallerIfDue();
  // Wakes the caller, once the lock is released, if the result it waits for is in: a thread that
  // is about to wait itself posts no more for now. Under Mutex.
  void NudgeCaller();
  // Releases the lock, then wakes the caller if it is due. Woken under the lock, the caller would
  // at once wait again, for the lock.
  void Unlock(Lock& lock);
  // A chunk for a device's read, or null when all are in use. Under Mutex.
  Chunk* TakeFreeChunk();
  // Hands a chunk back, and tells the devices when none was free. Under Mutex.
  void Recycle(Chunk* chunk);
  // The device named `name` (StorageDeviceOf), with its thread started when it is new. Under
  // Mutex.
  Device& DeviceNamed(const std::string& name);
  // Hands over a file that is not a regular file, starting their thread when it is the first.
  // Under Mutex.
  void AddSpecialFile(ClaimedFile file);
  // Starts a thread of the engine, which keeps the work alive, unless all stops. Under Mutex.
  // Every thread of the engine begins here.
  void StartThread(std::function<void()> body);
  // The buffer of the hasher's lane, LaneBytes long.
  uint8_t* LaneBuffer(size_t hasher, size_t lane) const;

  const unsigned Hashers;
  const Md5Kernels Kernels;
  const size_t LaneBytes;  // of each hasher's lanes
  // A lone hasher hashes a large file that memory holds straight from mappings of it, with no
  // copy, this much at a time, its lane's share of kMapBudgetBytes; 0 where files are not mapped.
  // Several hashers copy: each mapping they end would stop the other hashers' cores to forget it
  // (which costs more than the copy), and longer ones would hold more memory.
  const size_t MapBytes;
  std::atomic<bool> Stopping = false;
  // Bytes read, one counter per hasher and one for the other threads, so that the reads of many
  // small files do not all write one place.
  std::unique_ptr<ByteCounter[]> BytesRead;

  std::mutex Mutex;
  // The caller: the result it waits for is in.
  std::condition_variable Arrived;
  // The hashers: files were added, a device delivered a chunk or ended a stream, all stops.
  std::condition_variable HasherWork;
  // The devices' threads and the special files' one: a stream was handed over or wants more, a
  // chunk is free again, a special file came, all stops.
  std::condition_variable ReaderWork;

  std::deque<Slot> Slots;              // under Mutex: the files from index FirstSlot on
  size_t FirstSlot = 0;                // under Mutex: the earliest file whose result is not taken
  size_t Added = 0;                    // under Mutex
  size_t Claimed = 0;                  // under Mutex
  size_t Posted = 0;                   // under Mutex
  size_t FirstMissing = 0;             // under Mutex: the earliest file whose result is not in
  bool CallerWaits = false;            // under Mutex: for the result of FirstSlot
  bool CallerDue = false;              // under Mutex: to be woken when the lock is released
  Clock::time_point CallerWaitsSince;  // under Mutex
  size_t IdleHashers = 0;              // under Mutex

  BufferArena LaneArena;  // the hashers' lanes, LaneBytes each, staggered
  BufferArena ChunkArena{kChunks * kChunkBytes};
  std::vector<Chunk> Chunks;
  // Under Mutex. Taken last in, first out: the chunks used again are those already touched.
  std::vector<Chunk*> FreeChunks;
  std::map<std::string, std::unique_ptr<Device>> Devices;  // under Mutex
  std::map<size_t, std::string> SpecialFiles;              // under Mutex: by index, not yet taken
  bool SpecialReaderStarted = false;                       // under Mutex
  std::vector<std::thread> Threads;                        // under Mutex
};

// The thread of one core: claims files, opens them, reads those it may and hashes its streams
// together in the lanes of the best kernel for the number that have bytes at hand.
void HashFiles(Work& work, size_t hasher);

// The thread of one device: reads the streams handed to it in runs, one at a time.
void ReadDevice(Work& work, Device& device);

// The thread of the files that are not regular: opens and reads them one after another, in the
// files' order, the open waiting as long as it takes (a FIFO, for its writer).
void ReadSpecialFiles(Work& work);

}  // namespace parvenel::digests

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>

#include "digests/parallel_digests_work.h"

namespace parvenel::digests {

namespace {

using Lock = std::unique_lock<std::mutex>;

// Kernel calls fold at most this many blocks of each lane (64 KiB), so that a stream whose chunk
// arrives meanwhile joins the lanes soon.
constexpr size_t kSliceBlocks = 1024;
// How long a hasher with lanes to spare waits for its streams' chunks (and, before it first
// hashes, for more streams) before it hashes all that it has at hand: idle lanes cost core time
// that the reads need when they are the slower side. It never waits for files yet to be opened
// once it has begun: a device that is read one file after another must see each chunk hashed as
// soon as it comes, or it turns to the next file.
constexpr auto kFillWait = std::chrono::milliseconds(10);

size_t WholeBlocksAtHand(const Stream& stream) {
  if (stream.Chunks.empty()) return 0;
  const Chunk& front = *stream.Chunks.front();
  return (front.Size - front.Hashed) / 64;
}

// Read to its end and hashed but for the last partial block, or failed.
bool Finishable(const Stream& stream) {
  if (!stream.AllRead) return false;
  if (!stream.Error.empty()) return true;
  return stream.Chunks.empty() || (stream.Chunks.size() == 1 && WholeBlocksAtHand(stream) == 0);
}

// Posts the stream's result: its digest, the tail fed through the scalar code, or its error.
void Finish(Work& work, Stream& stream) {
  FileDigest result;
  if (stream.Error.empty()) {
    if (!stream.Chunks.empty()) {
      const Chunk& last = *stream.Chunks.front();
      Md5Feed(stream.State, last.Bytes + last.Hashed,
              static_cast<uint32_t>(last.Size - last.Hashed));
    }
    result.Digest = Md5Finish(stream.State);
  } else {
    result.Error = std::move(stream.Error);
  }
  for (Chunk* chunk : stream.Chunks) work.Recycle(chunk);
  stream.Chunks.clear();
  work.Post(stream.Index, std::move(result));
}

// Finishes what can be finished; returns whether any was.
bool FinishEnded(Work& work, std::vector<std::unique_ptr<Stream>>& streams) {
  const size_t before = streams.size();
  std::erase_if(streams, [&work](const std::unique_ptr<Stream>& stream) {
    if (!Finishable(*stream)) return false;
    Finish(work, *stream);
    return true;
  });
  return streams.size() != before;
}

// Up to the chosen kernel's lanes of the streams with whole blocks at hand, the earliest files
// first (their lines are printed first), and the blocks every one of them has, at most `most`.
struct Slice {
  const Md5LaneKernel* Kernel = nullptr;
  std::vector<Stream*> Streams;
  std::vector<Md5Lane> Lanes;
  size_t Blocks = 0;
  size_t Ready = 0;  // streams with whole blocks at hand, in the lanes or not
};

Slice NextSlice(const Work& work, const std::vector<std::unique_ptr<Stream>>& streams,
                size_t most) {
  Slice slice;
  for (const std::unique_ptr<Stream>& stream : streams) {
    if (WholeBlocksAtHand(*stream) > 0) slice.Streams.push_back(stream.get());
  }
  slice.Ready = slice.Streams.size();
  if (slice.Ready == 0) return slice;
  std::sort(slice.Streams.begin(), slice.Streams.end(),
            [](const Stream* a, const Stream* b) { return a->Index < b->Index; });
  slice.Kernel = &work.Kernels.For(slice.Ready);
  slice.Streams.resize(std::min(slice.Ready, slice.Kernel->Lanes));
  slice.Blocks = most;
  for (Stream* stream : slice.Streams) {
    const Chunk& front = *stream->Chunks.front();
    slice.Lanes.push_back({&stream->State, front.Bytes + front.Hashed});
    slice.Blocks = std::min(slice.Blocks, WholeBlocksAtHand(*stream));
  }
  return slice;
}

// Whether the lanes are as full as the hasher may expect: all its share of the open streams, or
// every stream it has (before its first hashing, only once no file is left to be opened).
bool LanesFilled(const Work& work, size_t ready, size_t streams, bool begun) {
  return ready >= work.LanesPerHasher || (ready == streams && (begun || work.Unopened == 0));
}

// Counts the slice's blocks as hashed and hands back the chunks it used up; tells the devices when
// a stream they read runs short, which is when they read it on.
void Account(Work& work, const Slice& slice) {
  bool roomForDisk = false;
  for (Stream* stream : slice.Streams) {
    Chunk& front = *stream->Chunks.front();
    front.Hashed += 64 * slice.Blocks;
    if (front.Hashed == front.Size) {
      work.Recycle(stream->Chunks.front());
      stream->Chunks.pop_front();
      roomForDisk |= stream->Chunks.size() <= 1 && (!stream->InMemory || stream->MissedCache);
    }
  }
  if (roomForDisk) work.DeviceWork.notify_all();
}

// Whether the hasher should read the stream from memory now: it is in memory, it is running short
// of bytes (at most the chunk being hashed), no thread reads it, and the rest was not found
// missing from memory since the device's thread last read it.
bool WantsCachedRead(const Stream& stream) {
  return stream.InMemory && stream.Chunks.size() <= 1 && !stream.BeingRead && !stream.AllRead &&
         !stream.MissedCache;
}

// Reads a chunk from memory for each of the hasher's streams that wants one; returns whether any
// was read. Memory is read by every core rather than the device's one thread, and never waits on
// the disk, whose reads stay the device thread's, one run at a time.
bool ReadCachedChunks(Work& work, std::vector<std::unique_ptr<Stream>>& streams, Lock& lock) {
  bool any = false;
  // By index: the device's thread may add streams while the lock is let go.
  for (size_t i = 0; i < streams.size(); ++i) {
    if (WantsCachedRead(*streams[i]))
      any |= ReadChunkInto(work, *streams[i], lock, /*byHasher=*/true);
  }
  return any;
}

}  // namespace

void HashStreams(const std::shared_ptr<Work>& work, size_t hasher) {
  std::vector<std::unique_ptr<Stream>>& streams = work->HasherStreams[hasher];
  using Clock = std::chrono::steady_clock;
  Clock::time_point fillingSince{};  // the epoch while the lanes do not wait to be filled
  bool begun = false;
  Lock lock(work->Mutex);
  while (!work->Stopping) {
    if (FinishEnded(*work, streams) && work->AllArrived()) work->HasherWork.notify_all();
    // What was read may end a stream: it is finished before anything waits.
    if (ReadCachedChunks(*work, streams, lock)) continue;
    Slice slice = NextSlice(*work, streams, kSliceBlocks);
    if (slice.Kernel == nullptr) {
      if (work->AllArrived()) return;
      work->HasherWork.wait(lock);
      continue;
    }
    if (!LanesFilled(*work, slice.Ready, streams.size(), begun)) {
      if (fillingSince == Clock::time_point{}) fillingSince = Clock::now();
      if (work->HasherWork.wait_until(lock, fillingSince + kFillWait) ==
          std::cv_status::no_timeout) {
        continue;
      }
      slice = NextSlice(*work, streams, SIZE_MAX);
    }
    fillingSince = {};
    begun = true;
    lock.unlock();
    Md5FeedLanes(*slice.Kernel, slice.Lanes, slice.Blocks);
    lock.lock();
    Account(*work, slice);
  }
}

}  // namespace parvenel::digests

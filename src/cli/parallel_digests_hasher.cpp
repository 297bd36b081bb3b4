#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>

#include "parallel_digests_work.h"

namespace parvenel::cli::digests {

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
  if (stream.chunks.empty()) return 0;
  const Chunk& front = *stream.chunks.front();
  return (front.size - front.hashed) / 64;
}

// Read to its end and hashed but for the last partial block, or failed.
bool Finishable(const Stream& stream) {
  if (!stream.allRead) return false;
  if (!stream.error.empty()) return true;
  return stream.chunks.empty() || (stream.chunks.size() == 1 && WholeBlocksAtHand(stream) == 0);
}

// Posts the stream's result: its digest, the tail fed through the scalar code, or its error.
void Finish(Work& work, Stream& stream) {
  FileDigest result;
  if (stream.error.empty()) {
    if (!stream.chunks.empty()) {
      const Chunk& last = *stream.chunks.front();
      Md5Feed(stream.state, last.bytes + last.hashed,
              static_cast<uint32_t>(last.size - last.hashed));
    }
    result.Digest = Md5Finish(stream.state);
  } else {
    result.Error = std::move(stream.error);
  }
  for (Chunk* chunk : stream.chunks) work.Recycle(chunk);
  stream.chunks.clear();
  work.Post(stream.file, std::move(result));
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
  const Md5LaneKernel* kernel = nullptr;
  std::vector<Stream*> streams;
  std::vector<Md5Lane> lanes;
  size_t blocks = 0;
  size_t ready = 0;  // streams with whole blocks at hand, in the lanes or not
};

Slice NextSlice(const Work& work, const std::vector<std::unique_ptr<Stream>>& streams,
                size_t most) {
  Slice slice;
  for (const std::unique_ptr<Stream>& stream : streams) {
    if (WholeBlocksAtHand(*stream) > 0) slice.streams.push_back(stream.get());
  }
  slice.ready = slice.streams.size();
  if (slice.ready == 0) return slice;
  std::sort(slice.streams.begin(), slice.streams.end(),
            [](const Stream* a, const Stream* b) { return a->file < b->file; });
  slice.kernel = &work.kernels.For(slice.ready);
  slice.streams.resize(std::min(slice.ready, slice.kernel->Lanes));
  slice.blocks = most;
  for (Stream* stream : slice.streams) {
    const Chunk& front = *stream->chunks.front();
    slice.lanes.push_back({&stream->state, front.bytes + front.hashed});
    slice.blocks = std::min(slice.blocks, WholeBlocksAtHand(*stream));
  }
  return slice;
}

// Whether the lanes are as full as the hasher may expect: all its share of the open streams, or
// every stream it has (before its first hashing, only once no file is left to be opened).
bool LanesFilled(const Work& work, size_t ready, size_t streams, bool begun) {
  return ready >= work.lanesPerHasher || (ready == streams && (begun || work.unopened == 0));
}

// Counts the slice's blocks as hashed and hands back the chunks it used up; returns whether any.
bool Account(Work& work, const Slice& slice) {
  bool freed = false;
  for (Stream* stream : slice.streams) {
    Chunk& front = *stream->chunks.front();
    front.hashed += 64 * slice.blocks;
    if (front.hashed == front.size) {
      work.Recycle(stream->chunks.front());
      stream->chunks.pop_front();
      freed = true;
    }
  }
  return freed;
}

}  // namespace

void HashStreams(const std::shared_ptr<Work>& work, size_t hasher) {
  std::vector<std::unique_ptr<Stream>>& streams = work->hasherStreams[hasher];
  using Clock = std::chrono::steady_clock;
  Clock::time_point fillingSince{};  // the epoch while the lanes do not wait to be filled
  bool begun = false;
  Lock lock(work->mutex);
  while (!work->stopping) {
    if (FinishEnded(*work, streams)) work->changed.notify_all();
    Slice slice = NextSlice(*work, streams, kSliceBlocks);
    if (slice.kernel == nullptr) {
      if (work->AllArrived()) return;
      work->changed.wait(lock);
      continue;
    }
    if (!LanesFilled(*work, slice.ready, streams.size(), begun)) {
      if (fillingSince == Clock::time_point{}) fillingSince = Clock::now();
      if (work->changed.wait_until(lock, fillingSince + kFillWait) == std::cv_status::no_timeout) {
        continue;
      }
      slice = NextSlice(*work, streams, SIZE_MAX);
    }
    fillingSince = {};
    begun = true;
    lock.unlock();
    Md5FeedLanes(*slice.kernel, slice.lanes, slice.blocks);
    lock.lock();
    if (Account(*work, slice)) work->changed.notify_all();
  }
}

}  // namespace parvenel::cli::digests

#include <algorithm>
#include <mutex>

#include "parallel_digests_work.h"

namespace parvenel::cli::digests {

namespace {

using Lock = std::unique_lock<std::mutex>;

// Kernel calls fold at most this many blocks of each lane (64 KiB), so that a stream whose run
// arrives meanwhile joins the lanes soon.
constexpr size_t kSliceBlocks = 1024;

size_t WholeBlocksAtHand(const Stream& stream) {
  if (stream.runs.empty()) return 0;
  const Run& front = *stream.runs.front();
  return (front.size - front.hashed) / 64;
}

// Read to its end and hashed but for the last partial block, or failed.
bool Finishable(const Stream& stream) {
  if (!stream.allRead) return false;
  if (!stream.error.empty()) return true;
  return stream.runs.empty() || (stream.runs.size() == 1 && WholeBlocksAtHand(stream) == 0);
}

// Posts the stream's result: its digest, the tail fed through the scalar code, or its error.
void Finish(Work& work, Stream& stream) {
  FileDigest result;
  if (stream.error.empty()) {
    if (!stream.runs.empty()) {
      const Run& last = *stream.runs.front();
      Md5Feed(stream.state, last.bytes.get() + last.hashed,
              static_cast<uint32_t>(last.size - last.hashed));
    }
    result.Digest = Md5Finish(stream.state);
  } else {
    result.Error = std::move(stream.error);
  }
  for (std::unique_ptr<Run>& run : stream.runs) work.Recycle(std::move(run));
  stream.runs.clear();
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
// first (their lines are printed first), and the blocks every one of them has.
struct Slice {
  const Md5LaneKernel* kernel = nullptr;
  std::vector<Stream*> streams;
  std::vector<Md5Lane> lanes;
  size_t blocks = kSliceBlocks;
};

Slice NextSlice(const Work& work, const std::vector<std::unique_ptr<Stream>>& streams) {
  Slice slice;
  for (const std::unique_ptr<Stream>& stream : streams) {
    if (WholeBlocksAtHand(*stream) > 0) slice.streams.push_back(stream.get());
  }
  if (slice.streams.empty()) return slice;
  std::sort(slice.streams.begin(), slice.streams.end(),
            [](const Stream* a, const Stream* b) { return a->file < b->file; });
  slice.kernel = &work.kernels.For(slice.streams.size());
  slice.streams.resize(std::min(slice.streams.size(), slice.kernel->Lanes));
  for (Stream* stream : slice.streams) {
    const Run& front = *stream->runs.front();
    slice.lanes.push_back({&stream->state, front.bytes.get() + front.hashed});
    slice.blocks = std::min(slice.blocks, WholeBlocksAtHand(*stream));
  }
  return slice;
}

// Counts the slice's blocks as hashed and hands back the runs it used up; returns whether any.
bool Account(Work& work, const Slice& slice) {
  bool freed = false;
  for (Stream* stream : slice.streams) {
    Run& front = *stream->runs.front();
    front.hashed += 64 * slice.blocks;
    if (front.hashed == front.size) {
      work.Recycle(std::move(stream->runs.front()));
      stream->runs.pop_front();
      freed = true;
    }
  }
  return freed;
}

}  // namespace

void HashStreams(const std::shared_ptr<Work>& work, size_t hasher) {
  std::vector<std::unique_ptr<Stream>>& streams = work->hasherStreams[hasher];
  Lock lock(work->mutex);
  while (!work->stopping) {
    if (FinishEnded(*work, streams)) work->changed.notify_all();
    Slice slice = NextSlice(*work, streams);
    if (slice.kernel == nullptr) {
      if (work->AllArrived()) return;
      work->changed.wait(lock);
      continue;
    }
    lock.unlock();
    Md5FeedLanes(*slice.kernel, slice.lanes, slice.blocks);
    lock.lock();
    if (Account(*work, slice)) work->changed.notify_all();
  }
}

}  // namespace parvenel::cli::digests

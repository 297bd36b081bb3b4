#include <algorithm>
#include <mutex>
#include <utility>

#include "digests/parallel_digests_work.h"
#include "platform/file_error.h"
#include "platform/files.h"

namespace parvenel::digests {

namespace {

struct ChunkOutcome {
  bool Ended = false;        // the file is read to its end, or failed
  bool MissedCache = false;  // memory held no more of it
  std::string Error;         // why it ended, when a read failed

  static ChunkOutcome MemoryShort() { return {false, true, {}}; }
  static ChunkOutcome EndedWith(std::string error) { return {true, false, std::move(error)}; }
};

// Reads on into the chunk until it is full, the file ends or (for a hasher) memory holds no
// more; at the end the file is closed. A file that ends before the size it had when it was opened
// has no digest.
ChunkOutcome FillChunk(Work& work, Stream& stream, Chunk& chunk, bool byHasher) {
  try {
    while (chunk.Size < kChunkBytes) {
      uint8_t* const into = chunk.Bytes + chunk.Size;
      const size_t room = kChunkBytes - chunk.Size;
      size_t got;
      if (byHasher) {
        const std::optional<size_t> cached = stream.Reading.ReadIfCached(into, room);
        if (!cached) return ChunkOutcome::MemoryShort();
        got = *cached;
      } else {
        got = stream.Reading.Read(into, room);
      }
      if (got == 0) {
        if (stream.BytesRead < stream.ReportedSize) ThrowFileEnded(stream.Reading.Path());
        stream.Reading = File();
        return ChunkOutcome::EndedWith({});
      }
      chunk.Size += got;
      stream.BytesRead += static_cast<int64_t>(got);
      work.BytesRead.fetch_add(static_cast<int64_t>(got), std::memory_order_relaxed);
      if (work.Stopping.load(std::memory_order_relaxed)) break;
    }
    return {};
  } catch (const FileError& failure) {
    stream.Reading = File();
    return ChunkOutcome::EndedWith(failure.what());
  }
}

// Gives the chunk to its stream once it is full (or the file has ended, or all stops); keeps it
// as the stream's part-read chunk otherwise: the hashing folds whole blocks, and only a file's
// last chunk may end in a part of one. A stream read to its end leaves its device's list. What a
// device read is news to the hashers; what a hasher read, to the device only when the stream
// ended or memory fell short.
void Deliver(Work& work, Stream& stream, Chunk* chunk, ChunkOutcome outcome, bool byHasher) {
  const bool whole = chunk->Size == kChunkBytes || outcome.Ended || work.Stopping;
  if (chunk->Size == 0) {
    work.Recycle(chunk);
  } else if (whole) {
    stream.Chunks.push_back(chunk);
  } else {
    stream.Filling = chunk;
  }
  stream.MissedCache = outcome.MissedCache;
  if (outcome.Ended) {
    stream.AllRead = true;
    stream.Error = std::move(outcome.Error);
    Device& device = *stream.Source;
    std::erase(device.Reading, &stream);
    if (device.LastRead == &stream) device.LastRead = nullptr;
  }
  if (!byHasher) {
    work.HasherWork.notify_all();
  } else if (outcome.Ended || outcome.MissedCache) {
    work.DeviceWork.notify_all();
  }
}

}  // namespace

bool ReadChunkInto(Work& work, Stream& stream, std::unique_lock<std::mutex>& lock, bool byHasher) {
  Chunk* chunk = std::exchange(stream.Filling, nullptr);
  if (chunk == nullptr) chunk = work.TakeFreeChunk();
  if (chunk == nullptr) return false;
  const size_t before = chunk->Size;
  stream.BeingRead = true;
  lock.unlock();
  ChunkOutcome outcome = FillChunk(work, stream, *chunk, byHasher);
  lock.lock();
  stream.BeingRead = false;
  const bool read = chunk->Size > before || outcome.Ended;
  Deliver(work, stream, chunk, std::move(outcome), byHasher);
  return read;
}

}  // namespace parvenel::digests

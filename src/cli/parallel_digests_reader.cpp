#include <algorithm>
#include <mutex>

#include "parallel_digests_work.h"
#include "platform/file_error.h"
#include "platform/files.h"

namespace parvenel::cli::digests {

namespace {

using Lock = std::unique_lock<std::mutex>;

// Whether a stream may have another run: it has at most one chunk left, being hashed.
bool HasRoom(const Stream* stream) { return stream->chunks.size() <= 1; }

// The stream the device's next run is for, or null when it should open a file (when `mayOpen`)
// or wait. Reading on where the last run ended costs a disk that seeks nothing: that comes first
// while the stream has room, which it has again whenever its hashing keeps up with the reads, so
// such a disk is read one file after another. When the hashing is the slower side, more files are
// opened, up to the device's share of the lanes; then the streams that have nothing left come
// first, then those with room, the one least read first: streams hashed together stay abreast,
// and so end together, rather than leave their last mebibytes to lanes of their own.
Stream* NextToRead(const Device& device, bool mayOpen) {
  const auto& reading = device.reading;
  const auto last = std::find(reading.begin(), reading.end(), device.lastRead);
  if (last != reading.end() && HasRoom(*last)) return *last;
  if (mayOpen) return nullptr;
  Stream* next = nullptr;
  const auto before = [](const Stream* a, const Stream* b) {
    return a->chunks.size() < b->chunks.size() ||
           (a->chunks.size() == b->chunks.size() && a->bytesRead < b->bytesRead);
  };
  for (Stream* stream : reading) {
    if (HasRoom(stream) && (next == nullptr || before(stream, next))) next = stream;
  }
  return next;
}

// Hands the stream to the hasher with the fewest.
void Assign(Work& work, std::unique_ptr<Stream> stream) {
  const auto fewest =
      std::min_element(work.hasherStreams.begin(), work.hasherStreams.end(),
                       [](const auto& a, const auto& b) { return a.size() < b.size(); });
  fewest->push_back(std::move(stream));
}

// Opens the device's next file, the lock released meanwhile (an open may wait, on a FIFO say).
// A file that cannot be opened has its result at once.
void OpenNext(Work& work, Device& device, Lock& lock) {
  auto stream = std::make_unique<Stream>();
  stream->file = device.files[device.nextFile++];
  --work.unopened;
  lock.unlock();
  std::string error;
  try {
    stream->reading = File::OpenRead(work.paths[stream->file]);
    stream->reportedSize = stream->reading.Size();
  } catch (const FileError& failure) {
    error = failure.what();
  }
  lock.lock();
  if (!error.empty()) {
    work.Post(stream->file, {std::nullopt, std::move(error)});
    work.changed.notify_all();
    return;
  }
  Md5Start(stream->state);
  device.reading.push_back(stream.get());
  device.lastRead = stream.get();
  Assign(work, std::move(stream));
  work.changed.notify_all();
}

struct ChunkOutcome {
  bool ended = false;  // the file is read to its end, or failed
  std::string error;
};

// Reads the stream's next chunk, until it is full or the file ends; then the file is closed. A
// file that ends before the size it had when it was opened has no digest.
ChunkOutcome ReadChunk(Work& work, Stream& stream, Chunk& chunk) {
  try {
    while (chunk.size < kChunkBytes) {
      const size_t got = stream.reading.Read(chunk.bytes + chunk.size, kChunkBytes - chunk.size);
      if (got == 0) {
        if (stream.bytesRead < stream.reportedSize) ThrowFileEnded(stream.reading.Path());
        stream.reading = File();
        return {true, {}};
      }
      chunk.size += got;
      stream.bytesRead += static_cast<int64_t>(got);
      work.bytesRead.fetch_add(static_cast<int64_t>(got), std::memory_order_relaxed);
      if (work.stopping.load(std::memory_order_relaxed)) break;
    }
    return {};
  } catch (const FileError& failure) {
    stream.reading = File();
    return {true, failure.what()};
  }
}

// Gives the chunk to its stream, and takes a stream that is read to its end off the device's list.
void Deliver(Work& work, Device& device, Stream& stream, Chunk* chunk, ChunkOutcome outcome) {
  if (chunk->size > 0) {
    stream.chunks.push_back(chunk);
  } else {
    work.Recycle(chunk);
  }
  if (outcome.ended) {
    stream.allRead = true;
    stream.error = std::move(outcome.error);
    std::erase(device.reading, &stream);
    if (device.lastRead == &stream) device.lastRead = nullptr;
  }
  work.changed.notify_all();
}

// Reads a run of the stream: chunk after chunk, each handed over as it is read, until the run is
// long enough, the file ends or no chunk is free. Returns false, reading nothing, when no chunk
// is free to begin with.
bool ReadRun(Work& work, Device& device, Stream& stream, Lock& lock) {
  device.lastRead = &stream;
  for (size_t read = 0; read < kRunChunks && !work.stopping; ++read) {
    Chunk* chunk = work.TakeFreeChunk();
    if (chunk == nullptr) return read > 0;
    lock.unlock();
    ChunkOutcome outcome = ReadChunk(work, stream, *chunk);
    lock.lock();
    const bool ended = outcome.ended;
    Deliver(work, device, stream, chunk, std::move(outcome));
    if (ended) break;
  }
  return true;
}

}  // namespace

void ReadDevice(const std::shared_ptr<Work>& work, Device& device) {
  Lock lock(work->mutex);
  while (!work->stopping) {
    const bool mayOpen =
        device.nextFile < device.files.size() && device.reading.size() < work->streamsPerDevice;
    Stream* stream = NextToRead(device, mayOpen);
    if (stream == nullptr && mayOpen) {
      OpenNext(*work, device, lock);
    } else if (stream == nullptr || !ReadRun(*work, device, *stream, lock)) {
      if (device.reading.empty() && device.nextFile == device.files.size()) return;
      work->changed.wait(lock);
    }
  }
}

}  // namespace parvenel::cli::digests

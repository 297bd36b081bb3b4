#include <algorithm>
#include <mutex>

#include "parallel_digests_work.h"
#include "platform/file_error.h"
#include "platform/files.h"

namespace parvenel::cli::digests {

namespace {

using Lock = std::unique_lock<std::mutex>;

// Whether a stream may have another run: it has at most one chunk left, being hashed.
bool HasRoom(const Stream* stream) { return stream->Chunks.size() <= 1; }

// The stream the device's next run is for, or null when it should open a file (when `mayOpen`)
// or wait. Reading on where the last run ended costs a disk that seeks nothing: that comes first
// while the stream has room, which it has again whenever its hashing keeps up with the reads, so
// such a disk is read one file after another. When the hashing is the slower side, more files are
// opened, up to the device's share of the lanes; then the streams that have nothing left come
// first, then those with room, the one least read first: streams hashed together stay abreast,
// and so end together, rather than leave their last mebibytes to lanes of their own.
Stream* NextToRead(const Device& device, bool mayOpen) {
  const auto& reading = device.Reading;
  const auto last = std::find(reading.begin(), reading.end(), device.LastRead);
  if (last != reading.end() && HasRoom(*last)) return *last;
  if (mayOpen) return nullptr;
  Stream* next = nullptr;
  const auto before = [](const Stream* a, const Stream* b) {
    return a->Chunks.size() < b->Chunks.size() ||
           (a->Chunks.size() == b->Chunks.size() && a->BytesRead < b->BytesRead);
  };
  for (Stream* stream : reading) {
    if (HasRoom(stream) && (next == nullptr || before(stream, next))) next = stream;
  }
  return next;
}

// Hands the stream to the hasher with the fewest.
void Assign(Work& work, std::unique_ptr<Stream> stream) {
  const auto fewest =
      std::min_element(work.HasherStreams.begin(), work.HasherStreams.end(),
                       [](const auto& a, const auto& b) { return a.size() < b.size(); });
  fewest->push_back(std::move(stream));
}

// Opens the device's next file, the lock released meanwhile (an open may wait, on a FIFO say).
// A file that cannot be opened has its result at once.
void OpenNext(Work& work, Device& device, Lock& lock) {
  auto stream = std::make_unique<Stream>();
  stream->Index = device.Files[device.NextFile++];
  --work.Unopened;
  lock.unlock();
  std::string error;
  try {
    stream->Reading = File::OpenRead(work.Paths[stream->Index]);
    stream->ReportedSize = stream->Reading.Size();
  } catch (const FileError& failure) {
    error = failure.what();
  }
  lock.lock();
  if (!error.empty()) {
    work.Post(stream->Index, {std::nullopt, std::move(error)});
    work.Changed.notify_all();
    return;
  }
  Md5Start(stream->State);
  device.Reading.push_back(stream.get());
  device.LastRead = stream.get();
  Assign(work, std::move(stream));
  work.Changed.notify_all();
}

struct ChunkOutcome {
  bool Ended = false;  // the file is read to its end, or failed
  std::string Error;
};

// Reads the stream's next chunk, until it is full or the file ends; then the file is closed. A
// file that ends before the size it had when it was opened has no digest.
ChunkOutcome ReadChunk(Work& work, Stream& stream, Chunk& chunk) {
  try {
    while (chunk.Size < kChunkBytes) {
      const size_t got = stream.Reading.Read(chunk.Bytes + chunk.Size, kChunkBytes - chunk.Size);
      if (got == 0) {
        if (stream.BytesRead < stream.ReportedSize) ThrowFileEnded(stream.Reading.Path());
        stream.Reading = File();
        return {true, {}};
      }
      chunk.Size += got;
      stream.BytesRead += static_cast<int64_t>(got);
      work.BytesRead.fetch_add(static_cast<int64_t>(got), std::memory_order_relaxed);
      if (work.Stopping.load(std::memory_order_relaxed)) break;
    }
    return {};
  } catch (const FileError& failure) {
    stream.Reading = File();
    return {true, failure.what()};
  }
}

// Gives the chunk to its stream, and takes a stream that is read to its end off the device's list.
void Deliver(Work& work, Device& device, Stream& stream, Chunk* chunk, ChunkOutcome outcome) {
  if (chunk->Size > 0) {
    stream.Chunks.push_back(chunk);
  } else {
    work.Recycle(chunk);
  }
  if (outcome.Ended) {
    stream.AllRead = true;
    stream.Error = std::move(outcome.Error);
    std::erase(device.Reading, &stream);
    if (device.LastRead == &stream) device.LastRead = nullptr;
  }
  work.Changed.notify_all();
}

// Reads a run of the stream: chunk after chunk, each handed over as it is read, until the run is
// long enough, the file ends or no chunk is free. Returns false, reading nothing, when no chunk
// is free to begin with.
bool ReadRun(Work& work, Device& device, Stream& stream, Lock& lock) {
  device.LastRead = &stream;
  for (size_t read = 0; read < kRunChunks && !work.Stopping; ++read) {
    Chunk* chunk = work.TakeFreeChunk();
    if (chunk == nullptr) return read > 0;
    lock.unlock();
    ChunkOutcome outcome = ReadChunk(work, stream, *chunk);
    lock.lock();
    const bool ended = outcome.Ended;
    Deliver(work, device, stream, chunk, std::move(outcome));
    if (ended) break;
  }
  return true;
}

}  // namespace

void ReadDevice(const std::shared_ptr<Work>& work, Device& device) {
  Lock lock(work->Mutex);
  while (!work->Stopping) {
    const bool mayOpen =
        device.NextFile < device.Files.size() && device.Reading.size() < work->StreamsPerDevice;
    Stream* stream = NextToRead(device, mayOpen);
    if (stream == nullptr && mayOpen) {
      OpenNext(*work, device, lock);
    } else if (stream == nullptr || !ReadRun(*work, device, *stream, lock)) {
      if (device.Reading.empty() && device.NextFile == device.Files.size()) return;
      work->Changed.wait(lock);
    }
  }
}

}  // namespace parvenel::cli::digests

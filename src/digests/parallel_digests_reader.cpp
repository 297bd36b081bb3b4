#include <algorithm>
#include <mutex>
#include <vector>

#include "digests/parallel_digests_work.h"
#include "platform/file_error.h"
#include "platform/files.h"
#include "platform/reading_hints.h"

namespace parvenel::digests {

namespace {

// Special files are read in pieces of this size.
constexpr size_t kSpecialReadBytes = 64 << 10;
// A run of one file is at most this many chunks, after which the stream that wants the disk most
// comes next: the one read last, while the hashing keeps up with it.
constexpr size_t kRunChunks = kChunks;

// Whether the device's thread is to read the stream on: at most one chunk waits for its hasher.
bool WantsDisk(const DeviceStream& stream) {
  return !stream.AllRead && !stream.BeingRead && stream.Chunks.size() <= 1;
}

// The stream the device's next run is for, or null. Reading on where the last run ended costs a
// disk that seeks nothing: that comes first while the stream wants it, which it does again
// whenever its hashing keeps up with the reads, so such a disk is read one file after another.
// When the hashing is the slower side, the streams that have nothing left come first, then those
// running short, the one least read first: streams hashed together stay abreast, and so end
// together, rather than leave their last mebibytes to lanes of their own.
DeviceStream* NextToRead(const Device& device) {
  DeviceStream* next = nullptr;
  const auto before = [](const DeviceStream* a, const DeviceStream* b) {
    return a->Chunks.size() < b->Chunks.size() ||
           (a->Chunks.size() == b->Chunks.size() && a->BytesRead < b->BytesRead);
  };
  for (const std::unique_ptr<DeviceStream>& stream : device.Streams) {
    if (!WantsDisk(*stream)) continue;
    if (stream.get() == device.LastRead) return stream.get();
    if (next == nullptr || before(stream.get(), next)) next = stream.get();
  }
  return next;
}

// Reads into the chunk until it is full or the file ends; returns whether it ended. A file that
// ends before the size it had when it was opened has no digest, unless its size is still the
// same: the size of a file of /proc or /sys says nothing of what it holds.
bool FillChunk(Work& work, DeviceStream& stream, Chunk& chunk) {
  while (chunk.Size < kChunkBytes) {
    const size_t got = stream.Reading.Read(chunk.Bytes + chunk.Size, kChunkBytes - chunk.Size);
    if (got == 0) {
      if (stream.BytesRead < stream.ReportedSize && stream.Reading.Size() < stream.ReportedSize) {
        ThrowFileEnded(stream.Reading.Path());
      }
      return true;
    }
    chunk.Size += got;
    stream.BytesRead += static_cast<int64_t>(got);
    work.BytesRead[work.Hashers].Bytes.fetch_add(static_cast<int64_t>(got),
                                                 std::memory_order_relaxed);
    if (work.Stopping.load(std::memory_order_relaxed)) break;
  }
  return false;
}

// Reads a chunk of the stream, the lock released meanwhile, and hands it to the hashing. Returns
// false, reading nothing, when no chunk is free.
bool ReadChunk(Work& work, DeviceStream& stream, Lock& lock) {
  Chunk* chunk = work.TakeFreeChunk();
  if (chunk == nullptr) return false;
  stream.BeingRead = true;
  lock.unlock();
  bool ended;
  std::string error;
  try {
    ended = FillChunk(work, stream, *chunk);
  } catch (const FileError& failure) {
    ended = true;
    error = failure.what();
  }
  if (ended) stream.Reading = File();
  lock.lock();
  stream.BeingRead = false;
  if (chunk->Size > 0) {
    stream.Chunks.push_back(chunk);
  } else {
    work.Recycle(chunk);
  }
  if (ended) {
    stream.AllRead = true;
    stream.Error = std::move(error);
  }
  work.HasherWork.notify_all();
  return true;
}

// Opens the stream's file on its first run, the lock released meanwhile, without waiting on it.
// Returns false when the stream ended instead: the open failed, or the path names no regular file
// any more, which the special files' thread then reads.
bool OpenStream(Work& work, DeviceStream& stream, Lock& lock) {
  if (stream.Reading.IsOpen()) return true;
  stream.BeingRead = true;
  lock.unlock();
  std::optional<File> opened;
  std::string error;
  try {
    opened = File::OpenRegularForReading(stream.Path, stream.ReportedSize);
  } catch (const FileError& failure) {
    error = failure.what();
  }
  lock.lock();
  stream.BeingRead = false;
  if (opened) {
    ReadsFrontToBack(*opened);
    stream.Reading = std::move(*opened);
    return true;
  }
  stream.AllRead = true;
  stream.Error = std::move(error);
  stream.Special = stream.Error.empty();
  if (stream.Special) work.AddSpecialFile({stream.Index, stream.Path});
  work.HasherWork.notify_all();
  return false;
}

// Reads a run of the stream: chunk after chunk, each handed over as it is read, until the run is
// long enough, the file ends or no chunk is free. Returns false, reading nothing, when no chunk is
// free to begin with.
bool ReadRun(Work& work, Device& device, DeviceStream& stream, Lock& lock) {
  if (!OpenStream(work, stream, lock)) return true;
  device.LastRead = &stream;
  for (size_t read = 0; read < kRunChunks && !work.Stopping; ++read) {
    if (!ReadChunk(work, stream, lock)) return read > 0;
    if (stream.AllRead) {
      device.LastRead = nullptr;
      break;
    }
  }
  return true;
}

// The digest of a file that is not a regular file, read to its end; empty when all stops first.
std::optional<FileDigest> DigestSpecialFile(Work& work, const std::string& path,
                                            std::vector<uint8_t>& buffer) {
  try {
    File file = File::OpenRead(path);
    Md5State state;
    Md5Start(state);
    while (!work.Stopping.load(std::memory_order_relaxed)) {
      const size_t got = file.Read(buffer.data(), buffer.size());
      if (got == 0) return FileDigest{Md5Finish(state), {}};
      Md5FeedAll(state, buffer.data(), got);
      work.BytesRead[work.Hashers].Bytes.fetch_add(static_cast<int64_t>(got),
                                                   std::memory_order_relaxed);
    }
    return std::nullopt;
  } catch (const FileError& failure) {
    return FileDigest{std::nullopt, failure.what()};
  }
}

}  // namespace

void ReadDevice(Work& work, Device& device) {
  Lock lock(work.Mutex);
  while (!work.Stopping) {
    DeviceStream* stream = NextToRead(device);
    if (stream == nullptr || !ReadRun(work, device, *stream, lock)) work.ReaderWork.wait(lock);
  }
  // Closed here, in the table they were opened in: the work may end on a hasher's thread.
  for (const std::unique_ptr<DeviceStream>& stream : device.Streams) stream->Reading = File();
}

void ReadSpecialFiles(Work& work) {
  std::vector<uint8_t> buffer(kSpecialReadBytes);
  Lock lock(work.Mutex);
  while (!work.Stopping) {
    if (work.SpecialFiles.empty()) {
      work.ReaderWork.wait(lock);
      continue;
    }
    const auto first = work.SpecialFiles.begin();
    const size_t index = first->first;
    const std::string path = std::move(first->second);
    work.SpecialFiles.erase(first);
    lock.unlock();
    std::optional<FileDigest> result = DigestSpecialFile(work, path, buffer);
    lock.lock();
    if (result) {
      work.Post(index, std::move(*result));
      work.WakeCallerIfDue();
      work.Unlock(lock);
      lock.lock();
    }
  }
}

}  // namespace parvenel::digests

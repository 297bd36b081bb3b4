#include <algorithm>
#include <mutex>

#include "digests/parallel_digests_work.h"
#include "platform/file_error.h"
#include "platform/files.h"

namespace parvenel::digests {

namespace {

using Lock = std::unique_lock<std::mutex>;

// Whether the device's thread is to read the stream on: it is at most one chunk from running dry
// (the one being hashed), and it is read from the disk (it was not all in memory when it was
// opened, or its hasher has found memory short of it since).
bool WantsDisk(const Stream* stream) {
  return stream->Chunks.size() <= 1 && !stream->BeingRead &&
         (!stream->InMemory || stream->MissedCache);
}

// The stream the device's next run is for, or null when it should open a file (when `mayOpen`)
// or wait. Reading on where the last run ended costs a disk that seeks nothing: that comes first
// while the stream wants it, which it does again whenever its hashing keeps up with the reads, so
// such a disk is read one file after another. When the hashing is the slower side, more files are
// opened, up to the device's share of the lanes; then the streams that have nothing left come
// first, then those running short, the one least read first: streams hashed together stay
// abreast, and so end together, rather than leave their last mebibytes to lanes of their own.
Stream* NextToRead(const Device& device, bool mayOpen) {
  const auto& reading = device.Reading;
  const auto last = std::find(reading.begin(), reading.end(), device.LastRead);
  if (last != reading.end() && WantsDisk(*last)) return *last;
  if (mayOpen) return nullptr;
  Stream* next = nullptr;
  const auto before = [](const Stream* a, const Stream* b) {
    return a->Chunks.size() < b->Chunks.size() ||
           (a->Chunks.size() == b->Chunks.size() && a->BytesRead < b->BytesRead);
  };
  for (Stream* stream : reading) {
    if (WantsDisk(stream) && (next == nullptr || before(stream, next))) next = stream;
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
  stream->Source = &device;
  --work.Unopened;
  lock.unlock();
  std::string error;
  try {
    stream->Reading = File::OpenRead(work.Paths[stream->Index]);
    stream->ReportedSize = stream->Reading.Size();
    stream->InMemory = stream->Reading.IsCached(static_cast<size_t>(stream->ReportedSize));
  } catch (const FileError& failure) {
    error = failure.what();
  }
  lock.lock();
  if (!error.empty()) {
    work.Post(stream->Index, {std::nullopt, std::move(error)});
    work.HasherWork.notify_all();
    return;
  }
  Md5Start(stream->State);
  device.Reading.push_back(stream.get());
  device.LastRead = stream.get();
  Assign(work, std::move(stream));
  work.HasherWork.notify_all();
}

// Reads a run of the stream: chunk after chunk, each handed over as it is read, until the run is
// long enough, the file ends or no chunk is free. Returns false, reading nothing, when no chunk
// is free to begin with.
bool ReadRun(Work& work, Device& device, Stream& stream, Lock& lock) {
  device.LastRead = &stream;
  for (size_t read = 0; read < kRunChunks && !work.Stopping; ++read) {
    if (!ReadChunkInto(work, stream, lock, /*byHasher=*/false)) return read > 0;
    // Its hasher may finish it as soon as the lock is let go.
    if (stream.AllRead) break;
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
      work->DeviceWork.wait(lock);
    }
  }
}

}  // namespace parvenel::digests

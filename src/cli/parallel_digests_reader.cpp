#include <algorithm>
#include <mutex>

#include "parallel_digests_work.h"
#include "platform/file_error.h"
#include "platform/files.h"

namespace parvenel::cli::digests {

namespace {

using Lock = std::unique_lock<std::mutex>;

// The stream the device's next run is for, or null when it should open a file or wait. Reading
// on where the last run ended costs a disk that seeks nothing: that comes first while the stream
// has room, which it has again whenever its hashing keeps up with the reads. Then a stream whose
// lane has nothing left; then, when no file is to be opened, one with room for a run ahead.
Stream* NextToRead(const Device& device, bool mayOpen) {
  const auto hasRoom = [](const Stream* stream) { return stream->runs.size() < kRunsPerStream; };
  const auto& reading = device.reading;
  const auto last = std::find(reading.begin(), reading.end(), device.lastRead);
  if (last != reading.end() && hasRoom(*last)) return *last;
  const auto starving =
      std::find_if(reading.begin(), reading.end(), [](const Stream* s) { return s->runs.empty(); });
  if (starving != reading.end()) return *starving;
  if (mayOpen) return nullptr;
  const auto roomy = std::find_if(reading.begin(), reading.end(), hasRoom);
  return roomy == reading.end() ? nullptr : *roomy;
}

std::unique_ptr<Run> TakeFreeRun(Work& work) {
  if (!work.freeRuns.empty()) {
    std::unique_ptr<Run> run = std::move(work.freeRuns.back());
    work.freeRuns.pop_back();
    return run;
  }
  if (work.runsMade == kMaxStreams * kRunsPerStream) return nullptr;
  ++work.runsMade;
  return std::make_unique<Run>();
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
  Assign(work, std::move(stream));
  work.changed.notify_all();
}

struct RunOutcome {
  bool ended = false;  // the file is read to its end, or failed
  std::string error;
};

// Reads the stream's next run, until the run is full or the file ends; then the file is closed.
// A file that ends before the size it had when it was opened has no digest.
RunOutcome ReadRun(Work& work, Stream& stream, Run& run) {
  try {
    while (run.size < kRunBytes) {
      const size_t got = stream.reading.Read(run.bytes.get() + run.size, kRunBytes - run.size);
      if (got == 0) {
        if (stream.bytesRead < stream.reportedSize) ThrowFileEnded(stream.reading.Path());
        stream.reading = File();
        return {true, {}};
      }
      run.size += got;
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

// Gives the run to its stream, and takes a stream that is read to its end off the device's list.
void Deliver(Work& work, Device& device, Stream& stream, std::unique_ptr<Run> run,
             RunOutcome outcome) {
  if (run->size > 0) {
    stream.runs.push_back(std::move(run));
  } else {
    work.Recycle(std::move(run));
  }
  if (outcome.ended) {
    stream.allRead = true;
    stream.error = std::move(outcome.error);
    std::erase(device.reading, &stream);
    if (device.lastRead == &stream) device.lastRead = nullptr;
  }
  work.changed.notify_all();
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
      continue;
    }
    std::unique_ptr<Run> run = stream != nullptr ? TakeFreeRun(*work) : nullptr;
    if (run == nullptr) {
      if (device.reading.empty() && device.nextFile == device.files.size()) return;
      work->changed.wait(lock);
      continue;
    }
    device.lastRead = stream;
    lock.unlock();
    RunOutcome outcome = ReadRun(*work, *stream, *run);
    lock.lock();
    Deliver(*work, device, *stream, std::move(run), std::move(outcome));
  }
}

}  // namespace parvenel::cli::digests

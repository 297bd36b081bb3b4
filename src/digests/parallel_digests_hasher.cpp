#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "digests/parallel_digests_stream.h"
#include "digests/parallel_digests_work.h"
#include "platform/file_error.h"
#include "platform/file_mapping.h"
#include "platform/files.h"
#include "platform/reading_hints.h"
#include "platform/storage_device.h"

namespace parvenel::digests {

namespace {

// Kernel calls fold at most this many blocks of each lane (64 KiB), so that a stream whose bytes
// arrive meanwhile joins the lanes soon.
constexpr size_t kSliceBlocks = 1024;

class Hasher {
 public:
  Hasher(Work& work, size_t id) : work_(work), id_(id) {
    for (size_t lane = 0; lane < work.Kernels.MaxLanes(); ++lane)
      freeBuffers_.push_back(work.LaneBuffer(id, lane));
  }

  void Run();

 private:
  // Under the lock: what the lanes cannot do alone.
  void PostFinished();
  void HandOver();
  void TakeChunks();
  bool HasBytesAtHand() const;
  // With the lock released.
  void OpenClaimed();
  void OpenClaimed(ClaimedFile& file);
  void ReadOwn();
  void Refill(Stream& stream, size_t bytes);
  void ReadOn(Stream& stream, size_t bytes);
  void MapOn(Stream& stream);
  void FoldLanes();
  void FinishOwn();
  bool GoesOnAlone() const;

  Work& work_;
  const size_t id_;
  size_t mostStreams_ = 1;
  std::vector<Stream> streams_;  // in file order
  std::vector<uint8_t*> freeBuffers_;
  std::vector<ClaimedFile> claimed_;
  std::vector<std::pair<size_t, FileDigest>> finished_;
  std::vector<std::pair<std::string, std::unique_ptr<DeviceStream>>> toDevices_;
  std::vector<ClaimedFile> toSpecialReader_;
  std::vector<Stream*> ready_;
  std::vector<Md5Lane> lanes_;
  std::vector<Md5State> saved_;
  std::vector<const FileMapping*> views_;
  std::vector<Stream*> mapped_;  // the streams of views_
};

void Hasher::Run() {
  KeepOpenFilesOfThisThreadApart();
  Lock lock(work_.Mutex);
  while (!work_.Stopping) {
    HandOver();
    TakeChunks();
    PostFinished();
    mostStreams_ = work_.StreamsPerHasher();
    claimed_.clear();
    if (streams_.size() < mostStreams_) work_.Claim(mostStreams_ - streams_.size(), claimed_);
    if (claimed_.empty() && !HasBytesAtHand()) {
      work_.NudgeCaller();
      if (work_.CallerDue) {
        work_.Unlock(lock);
        lock.lock();
        continue;
      }
      ++work_.IdleHashers;
      work_.HasherWork.wait(lock);
      --work_.IdleHashers;
      continue;
    }
    work_.Unlock(lock);
    OpenClaimed();
    do {
      ReadOwn();
      FoldLanes();
      FinishOwn();
    } while (GoesOnAlone());
    lock.lock();
  }
}

void Hasher::PostFinished() {
  if (finished_.empty()) return;
  for (auto& [index, result] : finished_) work_.Post(index, std::move(result));
  finished_.clear();
  work_.WakeCallerIfDue();
}

void Hasher::HandOver() {
  for (auto& [name, stream] : toDevices_) {
    Device& device = work_.DeviceNamed(name);
    stream->Source = &device;
    device.Streams.push_back(std::move(stream));
  }
  if (!toDevices_.empty()) work_.ReaderWork.notify_all();
  toDevices_.clear();
  for (ClaimedFile& file : toSpecialReader_) work_.AddSpecialFile(std::move(file));
  toSpecialReader_.clear();
}

// The device streams: the chunks hashed go back, the next ones come in, and a stream whose last
// bytes are hashed (or whose read failed) is finished. Each chunk taken may let the device read
// on.
void Hasher::TakeChunks() {
  bool readable = false;
  std::erase_if(streams_, [&](Stream& stream) {
    if (stream.FromDevice == nullptr) return false;
    DeviceStream& from = *stream.FromDevice;
    if (stream.Held != nullptr && stream.Length == 0) {
      work_.Recycle(std::exchange(stream.Held, nullptr));
    }
    if (stream.Held == nullptr && !from.Chunks.empty()) {
      stream.Held = from.Chunks.front();
      from.Chunks.pop_front();
      stream.Data = stream.Held->Bytes;
      stream.Length = stream.Held->Size;
      readable = true;
    }
    const bool failed = from.AllRead && !from.Error.empty();
    if (!from.AllRead || (!failed && (!from.Chunks.empty() || stream.Length >= 64))) return false;
    stream.Error = from.Error;
    if (!from.Special) finished_.emplace_back(stream.Index, FinishStream(stream));
    if (stream.Held != nullptr) work_.Recycle(stream.Held);
    for (Chunk* chunk : from.Chunks) work_.Recycle(chunk);
    std::erase_if(from.Source->Streams, [&from](const auto& held) { return held.get() == &from; });
    return true;
  });
  if (readable) work_.ReaderWork.notify_all();
}

bool Hasher::HasBytesAtHand() const {
  return std::any_of(streams_.begin(), streams_.end(), [](const Stream& stream) {
    return stream.FromDevice == nullptr || stream.Length >= 64;
  });
}

void Hasher::OpenClaimed() {
  for (ClaimedFile& file : claimed_) OpenClaimed(file);
}

// Opens the file without waiting on it: what is not a regular file goes to the special files'
// thread, a large file that memory does not hold to its device's thread (which opens it again),
// the rest into a lane.
void Hasher::OpenClaimed(ClaimedFile& file) {
  int64_t size = 0;
  std::optional<File> opened;
  try {
    opened = File::OpenRegularForReading(file.Path, size);
  } catch (const FileError& failure) {
    finished_.emplace_back(file.Index, FileDigest{std::nullopt, failure.what()});
    return;
  }
  if (!opened) {
    toSpecialReader_.push_back(std::move(file));
    return;
  }
  Stream stream;
  stream.Index = file.Index;
  Md5Start(stream.State);
  if (size > kSmallFileBytes && !opened->IsCached(0, size)) {
    std::string device = StorageDeviceOf(file.Path);
    auto fromDevice = std::make_unique<DeviceStream>();
    fromDevice->Index = file.Index;
    fromDevice->Path = std::move(file.Path);
    stream.FromDevice = fromDevice.get();
    toDevices_.emplace_back(std::move(device), std::move(fromDevice));
  } else {
    stream.Reading = std::move(*opened);
    stream.ReportedSize = size;
    // One file alone is folded by the scalar kernel, which the copy barely slows and which reads
    // what it copied from the core's cache rather than the mapped bytes from memory.
    stream.Mapped = size > kSmallFileBytes && work_.MapBytes > 0 && mostStreams_ > 1;
    stream.KnownSize = size;
    if (!stream.Mapped) {
      stream.Buffer = freeBuffers_.back();
      freeBuffers_.pop_back();
      stream.Data = stream.Buffer;
    }
  }
  streams_.push_back(std::move(stream));
}

void Hasher::ReadOwn() {
  size_t reading = 0;
  for (const Stream& stream : streams_) reading += stream.FromDevice == nullptr && !stream.Ended;
  if (reading == 0) return;
  // Whole pages, so that each read begins at a page of the file.
  const size_t share = kRoundBytes / reading & ~size_t{4095};
  const size_t bytes = std::clamp(share, kLeastLaneBytes, work_.LaneBytes);
  for (Stream& stream : streams_) {
    if (stream.FromDevice == nullptr && !stream.Ended && stream.Length < 64) Refill(stream, bytes);
  }
}

// Reads on after the bytes at hand, which are less than a block: up to `bytes` in the buffer, or
// the file's next window. A file that ended is closed.
void Hasher::Refill(Stream& stream, size_t bytes) {
  if (stream.Mapped) {
    MapOn(stream);
  } else {
    ReadOn(stream, bytes);
  }
  if (stream.Ended) stream.Reading = File();
}

// Reads up to `bytes` in the buffer, after the bytes at hand. The file ends where a read gets
// nothing, or where a read gets less than it asked and the file is as long as it said. A file that
// ends before the size it had when it was opened has no digest, unless its size is still the same:
// the size of a file of /proc or /sys says nothing of what it holds.
void Hasher::ReadOn(Stream& stream, size_t bytes) {
  std::copy(stream.Data, stream.Data + stream.Length, stream.Buffer);
  stream.Data = stream.Buffer;
  const size_t room = bytes - stream.Length;
  try {
    const size_t got = stream.Reading.Read(stream.Buffer + stream.Length, room);
    stream.Length += got;
    stream.BytesRead += static_cast<int64_t>(got);
    work_.BytesRead[id_].Bytes.fetch_add(static_cast<int64_t>(got), std::memory_order_relaxed);
    if (got == 0 && stream.BytesRead < stream.ReportedSize &&
        stream.Reading.Size() < stream.ReportedSize) {
      ThrowFileEnded(stream.Reading.Path());
    }
    stream.Ended = got == 0 || (got < room && stream.BytesRead == stream.ReportedSize);
  } catch (const FileError& failure) {
    stream.Ended = true;
    stream.Error = failure.what();
  }
}

// Maps the stream's next window in place of the one before, MapBytes of the file from the page of
// the bytes at hand (less than a block) on, or ends the stream where the file ends.
void Hasher::MapOn(Stream& stream) {
  try {
    if (stream.BytesRead == stream.KnownSize && !MappedFileGrew(stream)) {
      stream.Ended = true;
      FeedMappedTail(stream);
      return;
    }
    const int64_t atHand = stream.BytesRead - static_cast<int64_t>(stream.Length);
    const int64_t from = atHand / FileMapping::Grain() * FileMapping::Grain();
    const int64_t length = std::min<int64_t>(stream.KnownSize - from, work_.MapBytes);
    stream.Window = FileMapping();
    stream.Window = FileMapping::Map(stream.Reading, from, static_cast<size_t>(length));
    stream.Data = stream.Window.Bytes() + (atHand - from);
    const int64_t got = from + length - stream.BytesRead;
    stream.Length += static_cast<size_t>(got);
    stream.BytesRead += got;
    work_.BytesRead[id_].Bytes.fetch_add(got, std::memory_order_relaxed);
  } catch (const FileError& failure) {
    FailMapped(stream, failure);
  }
}

// Folds the blocks at hand of up to the chosen kernel's lanes of streams, the earliest files
// first (their lines are printed first), as many as every one of them has. A fold that a shrunk
// file cuts short is folded again without it, from the states the lanes had before.
void Hasher::FoldLanes() {
  for (;;) {
    ready_.clear();
    for (Stream& stream : streams_) {
      if (stream.Length >= 64) ready_.push_back(&stream);
    }
    if (ready_.empty()) return;
    const Md5LaneKernel& kernel = work_.Kernels.For(ready_.size());
    ready_.resize(std::min(ready_.size(), kernel.Lanes));
    size_t blocks = kSliceBlocks;
    lanes_.clear();
    saved_.clear();
    views_.clear();
    mapped_.clear();
    for (Stream* stream : ready_) {
      blocks = std::min(blocks, stream->Length / 64);
      lanes_.push_back({&stream->State, stream->Data});
      if (!stream->Mapped) continue;
      views_.push_back(&stream->Window);
      mapped_.push_back(stream);
    }
    // Only a mapped file can cut the fold short.
    if (!views_.empty()) {
      for (const Stream* stream : ready_) saved_.push_back(stream->State);
    }
    auto fold = [&] { Md5FeedLanes(kernel, lanes_, blocks); };
    const std::optional<size_t> hit = ReadMapped(views_, fold);
    if (!hit) {
      for (Stream* stream : ready_) {
        stream->Data += 64 * blocks;
        stream->Length -= 64 * blocks;
      }
      return;
    }
    for (size_t lane = 0; lane < ready_.size(); ++lane) ready_[lane]->State = saved_[lane];
    EndShrunkMapped(*mapped_[*hit]);
  }
}

void Hasher::FinishOwn() {
  std::erase_if(streams_, [this](Stream& stream) {
    if (stream.FromDevice != nullptr || !stream.Ended || stream.Length >= 64) return false;
    finished_.emplace_back(stream.Index, FinishStream(stream));
    if (!stream.Mapped) freeBuffers_.push_back(stream.Buffer);
    return true;
  });
}

// Whether the lanes go on without the lock: the hasher's own streams have bytes to come, fewer
// than half the lanes are free for more files (so that the lock is taken once for many files),
// and no device stream waits for its next chunk.
bool Hasher::GoesOnAlone() const {
  if (work_.Stopping.load(std::memory_order_relaxed)) return false;
  bool own = false;
  for (const Stream& stream : streams_) {
    if (stream.FromDevice != nullptr && stream.Length < 64) return false;
    own |= stream.FromDevice == nullptr;
  }
  const size_t free = mostStreams_ - std::min(mostStreams_, streams_.size());
  return own && free * 2 < mostStreams_;
}

}  // namespace

void HashFiles(Work& work, size_t hasher) { Hasher(work, hasher).Run(); }

}  // namespace parvenel::digests

#include "digests/parallel_digests.h"

#include <algorithm>
#include <utility>

#include "digests/parallel_digests_work.h"
#include "platform/file_mapping.h"
#include "platform/interrupted_waits.h"
#include "platform/storage_device.h"

namespace parvenel {

namespace digests {

namespace {

// The caller is woken for the result it waits for once this many results are in, or once it has
// waited this long: many small files wake it once per batch, a large file's result at once.
constexpr size_t kCallerBatch = 1024;
constexpr auto kCallerLatency = std::chrono::milliseconds(2);

size_t LaneBytesFor(unsigned hashers, size_t lanes) {
  const size_t share = kLaneBudgetBytes / (hashers * lanes);
  return std::clamp(share & ~size_t{4095}, kLeastLaneBytes, kMostLaneBytes);
}

}  // namespace

Work::Work(unsigned hashers, Md5Kernels kernels)
    : Hashers(hashers),
      Kernels(std::move(kernels)),
      LaneBytes(LaneBytesFor(hashers, Kernels.MaxLanes())),
      MapBytes(hashers == 1 && FileMapping::Supported()
                   ? std::min(kMapBudgetBytes / Kernels.MaxLanes(), kMostMapBytes)
                   : 0),
      BytesRead(new ByteCounter[hashers + 1]),
      LaneArena(hashers * Kernels.MaxLanes() * LaneBytes + kStaggeredBuffers * kStaggerBytes),
      Chunks(kChunks) {
  for (size_t i = 0; i < Chunks.size(); ++i) {
    Chunks[i].Bytes = ChunkArena.Data() + i * kChunkBytes;
    FreeChunks.push_back(&Chunks[Chunks.size() - 1 - i]);
  }
}

void Work::Claim(size_t most, std::vector<ClaimedFile>& files) {
  for (; most > 0 && Claimed < Added; --most, ++Claimed) {
    files.push_back({Claimed, std::move(Slots[Claimed - FirstSlot].Path)});
  }
}

size_t Work::StreamsPerHasher() const {
  const size_t inHand = Added - Posted;
  return std::clamp<size_t>((inHand + Hashers - 1) / Hashers, 1, Kernels.MaxLanes());
}

void Work::Post(size_t file, FileDigest result) {
  Slots[file - FirstSlot].Result = std::move(result);
  ++Posted;
  while (FirstMissing < Added && Slots[FirstMissing - FirstSlot].Result) ++FirstMissing;
}

void Work::WakeCallerIfDue() {
  if (CallerWaits && FirstMissing > FirstSlot &&
      (FirstMissing == Added || FirstMissing - FirstSlot >= kCallerBatch ||
       Clock::now() - CallerWaitsSince >= kCallerLatency)) {
    CallerWaits = false;
    CallerDue = true;
  }
}

void Work::NudgeCaller() {
  if (CallerWaits && FirstMissing > FirstSlot) {
    CallerWaits = false;
    CallerDue = true;
  }
}

void Work::Unlock(Lock& lock) {
  const bool wake = std::exchange(CallerDue, false);
  lock.unlock();
  if (wake) Arrived.notify_one();
}

uint8_t* Work::LaneBuffer(size_t hasher, size_t lane) const {
  const size_t buffer = hasher * Kernels.MaxLanes() + lane;
  return LaneArena.Data() + buffer * LaneBytes + buffer % kStaggeredBuffers * kStaggerBytes;
}

Chunk* Work::TakeFreeChunk() {
  if (FreeChunks.empty()) return nullptr;
  Chunk* chunk = FreeChunks.back();
  FreeChunks.pop_back();
  return chunk;
}

void Work::Recycle(Chunk* chunk) {
  chunk->Size = 0;
  if (FreeChunks.empty()) ReaderWork.notify_all();
  FreeChunks.push_back(chunk);
}

Device& Work::DeviceNamed(const std::string& name) {
  auto [place, added] = Devices.try_emplace(name);
  if (added) {
    place->second = std::make_unique<Device>();
    StartThread([this, device = place->second.get()] { ReadDevice(*this, *device); });
  }
  return *place->second;
}

void Work::AddSpecialFile(ClaimedFile file) {
  SpecialFiles.emplace(file.Index, std::move(file.Path));
  if (!SpecialReaderStarted) {
    SpecialReaderStarted = true;
    StartThread([this] { ReadSpecialFiles(*this); });
  }
  ReaderWork.notify_all();
}

void Work::StartThread(std::function<void()> body) {
  if (Stopping) return;
  Threads.emplace_back([keep = shared_from_this(), body = std::move(body)] {
    // On Windows a stop arrives on a thread of its own, and ends the waits of this one only so.
    const InterruptibleThread interruptible;
    body();
  });
}

}  // namespace digests

unsigned WorkersPerCore() { return UsableCores(); }

ParallelDigests::ParallelDigests(unsigned hashers, Md5Kernels kernels)
    : work_(std::make_shared<digests::Work>(std::max(1u, hashers), std::move(kernels))) {
  const std::lock_guard lock(work_->Mutex);
  for (size_t hasher = 0; hasher < work_->Hashers; ++hasher) {
    work_->StartThread([work = work_.get(), hasher] { digests::HashFiles(*work, hasher); });
  }
}

ParallelDigests::~ParallelDigests() {
  bool allIn;
  std::vector<std::thread> threads;
  {
    const std::lock_guard lock(work_->Mutex);
    work_->Stopping = true;
    allIn = work_->Posted == work_->Added;
    threads = std::move(work_->Threads);
  }
  work_->HasherWork.notify_all();
  work_->ReaderWork.notify_all();
  for (std::thread& thread : threads) {
    if (allIn) {
      thread.join();
    } else {
      thread.detach();
    }
  }
}

void ParallelDigests::Add(std::vector<std::string> paths) {
  const std::lock_guard lock(work_->Mutex);
  for (std::string& path : paths) work_->Slots.push_back({std::move(path), std::nullopt});
  work_->Added += paths.size();
  if (work_->IdleHashers > 0) work_->HasherWork.notify_all();
}

void ParallelDigests::TakeResults(std::vector<FileDigest>& results,
                                  std::chrono::milliseconds timeout) {
  digests::Work& work = *work_;
  std::unique_lock lock(work.Mutex);
  const auto firstIsIn = [&work] {
    return work.FirstMissing > work.FirstSlot || work.Slots.empty();
  };
  if (!firstIsIn()) {
    work.CallerWaits = true;
    work.CallerWaitsSince = digests::Clock::now();
    work.Arrived.wait_for(lock, timeout, firstIsIn);
    work.CallerWaits = false;
  }
  while (work.FirstSlot < work.FirstMissing) {
    results.push_back(std::move(*work.Slots.front().Result));
    work.Slots.pop_front();
    ++work.FirstSlot;
  }
}

int64_t ParallelDigests::BytesRead() const {
  int64_t bytes = 0;
  for (unsigned i = 0; i <= work_->Hashers; ++i) {
    bytes += work_->BytesRead[i].Bytes.load(std::memory_order_relaxed);
  }
  return bytes;
}

}  // namespace parvenel

#include "digests/parallel_digests.h"

#include <algorithm>
#include <map>

#include "digests/parallel_digests_work.h"
#include "platform/storage_device.h"

namespace parvenel {

namespace digests {

Work::Work(std::vector<std::string> files, unsigned hashers, Md5Kernels kernels)
    : Paths(std::move(files)),
      Kernels(std::move(kernels)),
      HasherStreams(hashers),
      Chunks(kMaxChunks),
      Results(Paths.size()) {
  for (size_t i = 0; i < Chunks.size(); ++i) {
    Chunks[i].Bytes = Arena.Data() + i * kChunkBytes;
    FreeChunks.push_back(&Chunks[Chunks.size() - 1 - i]);
  }
  std::map<std::string, size_t> deviceIndex;
  for (size_t file = 0; file < Paths.size(); ++file) {
    const auto [place, added] =
        deviceIndex.try_emplace(StorageDeviceOf(Paths[file]), Devices.size());
    if (added) Devices.emplace_back();
    Devices[place->second].Files.push_back(file);
  }
  // Each device gets its share of the streams, so that one device's many files do not keep
  // another's reads waiting.
  StreamsPerDevice = std::max<size_t>(1, kMaxStreams / std::max<size_t>(1, Devices.size()));
  const size_t open = std::min(kMaxStreams, Paths.size());
  LanesPerHasher = std::min(Kernels.MaxLanes(), (open + hashers - 1) / std::max(1u, hashers));
  Unopened = Paths.size();
}

Chunk* Work::TakeFreeChunk() {
  if (FreeChunks.empty()) return nullptr;
  Chunk* chunk = FreeChunks.back();
  FreeChunks.pop_back();
  return chunk;
}

void Work::Recycle(Chunk* chunk) {
  chunk->Size = 0;
  chunk->Hashed = 0;
  if (FreeChunks.empty()) {
    DeviceWork.notify_all();
    HasherWork.notify_all();
  }
  FreeChunks.push_back(chunk);
}

void Work::Post(size_t file, FileDigest result) {
  Results[file] = std::move(result);
  ++ArrivedCount;
  Arrived.notify_all();
}

}  // namespace digests

unsigned WorkersPerCore() { return UsableCores(); }

ParallelDigests::ParallelDigests(std::vector<std::string> paths, unsigned workers,
                                 Md5Kernels kernels) {
  const size_t hashers = std::min<size_t>(std::max(1u, workers), paths.size());
  work_ = std::make_shared<digests::Work>(std::move(paths), static_cast<unsigned>(hashers),
                                          std::move(kernels));
  for (digests::Device& device : work_->Devices) {
    threads_.emplace_back(digests::ReadDevice, work_, std::ref(device));
  }
  for (size_t hasher = 0; hasher < hashers; ++hasher) {
    threads_.emplace_back(digests::HashStreams, work_, hasher);
  }
}

ParallelDigests::~ParallelDigests() {
  bool allArrived;
  {
    const std::lock_guard lock(work_->Mutex);
    work_->Stopping = true;
    allArrived = work_->AllArrived();
  }
  work_->DeviceWork.notify_all();
  work_->HasherWork.notify_all();
  for (std::thread& thread : threads_) {
    if (allArrived) {
      thread.join();
    } else {
      thread.detach();
    }
  }
}

const FileDigest* ParallelDigests::WaitFor(size_t index, std::chrono::milliseconds timeout) {
  std::unique_lock lock(work_->Mutex);
  const bool arrived =
      work_->Arrived.wait_for(lock, timeout, [&] { return work_->Results[index].has_value(); });
  return arrived ? &*work_->Results[index] : nullptr;
}

int64_t ParallelDigests::BytesRead() const {
  return work_->BytesRead.load(std::memory_order_relaxed);
}

}  // namespace parvenel

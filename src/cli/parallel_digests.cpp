#include "parallel_digests.h"

#include <algorithm>
#include <map>

#include "parallel_digests_work.h"
#include "platform/storage_device.h"

namespace parvenel::cli {

namespace digests {

Work::Work(std::vector<std::string> files, unsigned hashers)
    : paths(std::move(files)), hasherStreams(hashers), chunks(kMaxChunks), results(paths.size()) {
  for (size_t i = 0; i < chunks.size(); ++i) {
    chunks[i].bytes = arena.Data() + i * kChunkBytes;
    freeChunks.push_back(&chunks[chunks.size() - 1 - i]);
  }
  std::map<std::string, size_t> deviceIndex;
  for (size_t file = 0; file < paths.size(); ++file) {
    const auto [place, added] =
        deviceIndex.try_emplace(StorageDeviceOf(paths[file]), devices.size());
    if (added) devices.emplace_back();
    devices[place->second].files.push_back(file);
  }
  // Each device gets its share of the streams, so that one device's many files do not keep
  // another's reads waiting.
  streamsPerDevice = std::max<size_t>(1, kMaxStreams / std::max<size_t>(1, devices.size()));
  const size_t open = std::min(kMaxStreams, paths.size());
  lanesPerHasher = std::min(kernels.MaxLanes(), (open + hashers - 1) / std::max(1u, hashers));
  unopened = paths.size();
}

Chunk* Work::TakeFreeChunk() {
  if (freeChunks.empty()) return nullptr;
  Chunk* chunk = freeChunks.back();
  freeChunks.pop_back();
  return chunk;
}

void Work::Recycle(Chunk* chunk) {
  chunk->size = 0;
  chunk->hashed = 0;
  freeChunks.push_back(chunk);
}

void Work::Post(size_t file, FileDigest result) {
  results[file] = std::move(result);
  ++arrivedCount;
}

}  // namespace digests

unsigned WorkersPerCore() { return UsableCores(); }

ParallelDigests::ParallelDigests(std::vector<std::string> paths, unsigned workers) {
  const size_t hashers = std::min<size_t>(std::max(1u, workers), paths.size());
  work_ = std::make_shared<digests::Work>(std::move(paths), static_cast<unsigned>(hashers));
  for (digests::Device& device : work_->devices) {
    threads_.emplace_back(digests::ReadDevice, work_, std::ref(device));
  }
  for (size_t hasher = 0; hasher < hashers; ++hasher) {
    threads_.emplace_back(digests::HashStreams, work_, hasher);
  }
}

ParallelDigests::~ParallelDigests() {
  bool allArrived;
  {
    const std::lock_guard lock(work_->mutex);
    work_->stopping = true;
    allArrived = work_->AllArrived();
  }
  work_->changed.notify_all();
  for (std::thread& thread : threads_) {
    if (allArrived) {
      thread.join();
    } else {
      thread.detach();
    }
  }
}

const FileDigest* ParallelDigests::WaitFor(size_t index, std::chrono::milliseconds timeout) {
  std::unique_lock lock(work_->mutex);
  const bool arrived =
      work_->changed.wait_for(lock, timeout, [&] { return work_->results[index].has_value(); });
  return arrived ? &*work_->results[index] : nullptr;
}

int64_t ParallelDigests::BytesRead() const {
  return work_->bytesRead.load(std::memory_order_relaxed);
}

}  // namespace parvenel::cli

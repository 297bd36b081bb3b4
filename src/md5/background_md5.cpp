#include "md5/background_md5.h"

#include <algorithm>

namespace parvenel {

BackgroundMd5::BackgroundMd5() {
  Md5Start(state_);
  thread_ = std::thread([this] { Run(); });
}

BackgroundMd5::~BackgroundMd5() {
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
  }
  workArrived_.notify_one();
  thread_.join();
}

void BackgroundMd5::Feed(const void* bytes, size_t length) {
  Wait();
  {
    const std::lock_guard lock(mutex_);
    pending_ = static_cast<const uint8_t*>(bytes);
    pendingLength_ = length;
  }
  workArrived_.notify_one();
}

void BackgroundMd5::Wait() {
  std::unique_lock lock(mutex_);
  workDone_.wait(lock, [this] { return pending_ == nullptr; });
}

Md5Digest BackgroundMd5::Finish() {
  Wait();
  const Md5Digest digest = Md5Finish(state_);
  Md5Start(state_);
  return digest;
}

void BackgroundMd5::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Bytes handed over are absorbed even when the end is asked for meanwhile.
    workArrived_.wait(lock, [this] { return pending_ != nullptr || quit_; });
    if (pending_ == nullptr) return;
    const uint8_t* bytes = pending_;
    size_t length = pendingLength_;
    lock.unlock();
    while (length > 0) {
      const auto part = static_cast<uint32_t>(std::min<size_t>(length, UINT32_MAX & ~size_t{63}));
      Md5Feed(state_, bytes, part);
      bytes += part;
      length -= part;
    }
    lock.lock();
    pending_ = nullptr;
    workDone_.notify_all();
  }
}

}  // namespace parvenel

#include "md5/background_md5.h"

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
  partArrived_.notify_one();
  thread_.join();
}

void BackgroundMd5::Feed(const void* bytes, size_t length) {
  {
    const std::lock_guard lock(mutex_);
    pending_.push_back({static_cast<const uint8_t*>(bytes), length});
  }
  partArrived_.notify_one();
}

void BackgroundMd5::WaitUntilPending(size_t most) {
  std::unique_lock lock(mutex_);
  partAbsorbed_.wait(lock, [&] { return pending_.size() <= most; });
}

Md5Digest BackgroundMd5::Finish() {
  WaitUntilPending(0);
  const Md5Digest digest = Md5Finish(state_);
  Md5Start(state_);
  return digest;
}

void BackgroundMd5::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Parts handed over are absorbed even when the end is asked for meanwhile.
    partArrived_.wait(lock, [this] { return !pending_.empty() || quit_; });
    if (pending_.empty()) return;
    const Part part = pending_.front();
    lock.unlock();
    Md5FeedAll(state_, part.Bytes, part.Length);
    lock.lock();
    pending_.pop_front();
    partAbsorbed_.notify_all();
  }
}

}  // namespace parvenel

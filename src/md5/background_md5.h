// An MD5 digest computed on a thread of its own, so that the caller can work on the same bytes
// (digest them into another digest, write them) meanwhile.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

#include "md5/md5.h"

namespace parvenel {

class BackgroundMd5 {
 public:
  // Starts the thread, with nothing absorbed yet.
  BackgroundMd5();
  // Waits for the bytes handed over, then ends the thread.
  ~BackgroundMd5();
  BackgroundMd5(const BackgroundMd5&) = delete;
  BackgroundMd5& operator=(const BackgroundMd5&) = delete;

  // Waits for the bytes handed over before, then starts absorbing `length` bytes at `bytes` and
  // returns at once; they must stay as they are until the next Wait() returns.
  void Feed(const void* bytes, size_t length);
  // Returns once every byte handed over has been absorbed.
  void Wait();
  // The digest of every byte handed over, once absorbed; the digest then starts over.
  Md5Digest Finish();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable workArrived_;
  std::condition_variable workDone_;
  const uint8_t* pending_ = nullptr;  // bytes handed over and not yet absorbed
  size_t pendingLength_ = 0;
  bool quit_ = false;
  Md5State state_;  // the thread's own while bytes are pending
  std::thread thread_;
};

}  // namespace parvenel

// An MD5 digest computed on a thread of its own, so that the caller can work on the same bytes
// (digest them into another digest, write them) meanwhile.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "md5/md5.h"

namespace parvenel {

class BackgroundMd5 {
 public:
  // Starts the thread, with nothing absorbed yet.
  BackgroundMd5();
  // Waits for the parts handed over, then ends the thread.
  ~BackgroundMd5();
  BackgroundMd5(const BackgroundMd5&) = delete;
  BackgroundMd5& operator=(const BackgroundMd5&) = delete;

  // Hands over the next `length` bytes at `bytes` and returns at once; they are absorbed after
  // the parts handed over before, and must stay as they are until a wait says so.
  void Feed(const void* bytes, size_t length);
  // Returns once no more than `most` of the parts handed over are still to be absorbed: all but
  // the last `most` of them have been.
  void WaitUntilPending(size_t most);
  // The digest of every byte handed over, once absorbed; the digest then starts over.
  Md5Digest Finish();

 private:
  struct Part {
    const uint8_t* Bytes;
    size_t Length;
  };

  void Run();

  std::mutex mutex_;
  std::condition_variable partArrived_;
  std::condition_variable partAbsorbed_;
  std::deque<Part> pending_;  // the first one is being absorbed
  bool quit_ = false;
  Md5State state_;  // the thread's own while parts are pending
  std::thread thread_;
};

}  // namespace parvenel

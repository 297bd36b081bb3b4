// Linux's io_uring lent to the write-back: the kernel's own workers start a range's write-back,
// wait until it is on the disk and drop it from the page cache, while the caller's thread goes on
// copying. Only the POSIX write-back includes this.
#pragma once

#include <liburing.h>

#include <cstdint>
#include <memory>

#include "platform/write_back.h"

namespace parvenel {

class WriteBackWorkers::Ring {
 public:
  // The longest range one Hand takes: the kernel counts it in 32 bits.
  static constexpr int64_t kMostBytes = int64_t{1} << 30;

  // A ring of the kernel's, or nothing where there is none to have: a kernel without io_uring or
  // without the operations used here, or one that refuses it to this process (a sandbox's
  // filter, io_uring_disabled, too little lockable memory).
  static std::unique_ptr<Ring> Open();
  ~Ring();
  Ring(const Ring&) = delete;
  Ring& operator=(const Ring&) = delete;

  // Hands over the `length` bytes (at most kMostBytes) at `offset` of the open file `fd`: their
  // write-back is started and waited for (`wait`), then, with `drop`, they leave the page cache
  // (`dropping`, which is cancelled with ECANCELED when the wait failed). Waits for earlier work
  // first while the ring is full. `fd` must stay open, and the operations unmoved, until they
  // ended. Returns 0, or the error number of a ring that failed.
  int Hand(int fd, int64_t offset, int64_t length, Operation& wait, bool drop, Operation& dropping);
  // Waits until both operations ended. Returns 0, or the error number of a ring that failed (they
  // may then still run; the ring takes no more).
  int WaitFor(const Operation& wait, const Operation& dropping);

 private:
  Ring();
  // Takes in the result of the next operation that ends, waiting for one when none has.
  void ReapOne();
  // Makes `entry` report to `operation`, which runs from now on.
  static void Prepare(io_uring_sqe& entry, Operation& operation);
  // Hands the prepared operations to the kernel.
  int Submit();

  io_uring ring_;
  bool setUp_ = false;
  int failure_ = 0;       // the error of a ring that failed to take work or to report it
  unsigned running_ = 0;  // operations handed over and not yet reaped
};

}  // namespace parvenel

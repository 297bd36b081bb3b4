#include "platform/write_back_ring.h"

#include <fcntl.h>

#include <cerrno>

namespace parvenel {

namespace {

// Two operations a range: room for the ranges of the bytes in flight, in steps or in pieces far
// smaller than one.
constexpr unsigned kEntries = 128;

bool HasOperations(io_uring& ring) {
  io_uring_probe* probe = io_uring_get_probe_ring(&ring);
  if (probe == nullptr) return false;
  const bool has = io_uring_opcode_supported(probe, IORING_OP_SYNC_FILE_RANGE) &&
                   io_uring_opcode_supported(probe, IORING_OP_FADVISE);
  io_uring_free_probe(probe);
  return has;
}

}  // namespace

WriteBackWorkers::Ring::Ring() : setUp_(io_uring_queue_init(kEntries, &ring_, 0) == 0) {}

WriteBackWorkers::Ring::~Ring() {
  if (setUp_) io_uring_queue_exit(&ring_);
}

std::unique_ptr<WriteBackWorkers::Ring> WriteBackWorkers::Ring::Open() {
  std::unique_ptr<Ring> ring(new Ring);
  if (!ring->setUp_ || !HasOperations(ring->ring_)) return nullptr;
  return ring;
}

int WriteBackWorkers::Ring::Hand(int fd, int64_t offset, int64_t length, Operation& wait, bool drop,
                                 Operation& dropping) {
  const unsigned operations = drop ? 2 : 1;
  while (failure_ == 0 && running_ + operations > kEntries) ReapOne();
  if (failure_ != 0) return failure_;
  constexpr int kWaitForAll =
      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
  io_uring_sqe* waitEntry = io_uring_get_sqe(&ring_);
  io_uring_prep_sync_file_range(waitEntry, fd, static_cast<unsigned>(length),
                                static_cast<uint64_t>(offset), kWaitForAll);
  Prepare(*waitEntry, wait);
  if (drop) {
    // Linked, the drop starts once the bytes are on the disk, and never when they failed.
    waitEntry->flags |= IOSQE_IO_LINK;
    io_uring_sqe* dropEntry = io_uring_get_sqe(&ring_);
    io_uring_prep_fadvise(dropEntry, fd, static_cast<uint64_t>(offset), static_cast<off_t>(length),
                          POSIX_FADV_DONTNEED);
    Prepare(*dropEntry, dropping);
  }
  running_ += operations;
  return Submit();
}

void WriteBackWorkers::Ring::Prepare(io_uring_sqe& entry, Operation& operation) {
  io_uring_sqe_set_data(&entry, &operation);
  operation = {true, 0};
}

int WriteBackWorkers::Ring::Submit() {
  for (;;) {
    const int submitted = io_uring_submit(&ring_);
    if (submitted >= 0) return 0;
    // Short of memory for the requests, or of room for their results: what ends makes room.
    const bool othersRunning = running_ > io_uring_sq_ready(&ring_);
    if ((submitted == -EAGAIN || submitted == -EBUSY) && othersRunning) {
      ReapOne();
    } else if (submitted != -EINTR) {
      failure_ = -submitted;
    }
    if (failure_ != 0) return failure_;
  }
}

int WriteBackWorkers::Ring::WaitFor(const Operation& wait, const Operation& dropping) {
  while (failure_ == 0 && (wait.Running || dropping.Running)) ReapOne();
  return failure_;
}

void WriteBackWorkers::Ring::ReapOne() {
  io_uring_cqe* result = nullptr;
  int error = 0;
  do {
    error = io_uring_wait_cqe(&ring_, &result);
  } while (error == -EINTR);
  if (error != 0) {
    failure_ = -error;
    return;
  }
  auto& operation = *static_cast<Operation*>(io_uring_cqe_get_data(result));
  operation = {false, result->res < 0 ? -result->res : 0};
  io_uring_cqe_seen(&ring_, result);
  --running_;
}

}  // namespace parvenel

// Stops from outside the process (a signal, a closed console) that end the file layer's waits on
// something outside it: a FIFO without a writer or a reader, a terminal nobody types into, a
// share that does not answer.
#pragma once

namespace parvenel {

// From now on, a call of the file layer that a signal cuts short fails with FileError instead of
// going on, and a write cut short writes no more; on Windows the waits of every
// InterruptibleThread are cancelled (CancelSynchronousIo), failing with the same. Safe in a
// signal handler.
void InterruptWaits() noexcept;

// Whether InterruptWaits has been called.
bool WaitsInterrupted() noexcept;

// While it lives, the thread that made it is one whose waits InterruptWaits ends: on Windows,
// where a stop arrives on a thread of its own, a ReadFile or WriteFile of that thread that waits
// when it comes fails (ERROR_OPERATION_ABORTED, EINTR in FileError). On POSIX the stop's signal
// itself cuts short the wait of the thread it lands on, and this adds nothing. Each thread that
// reads or writes for a run makes one where it starts.
class InterruptibleThread {
 public:
  InterruptibleThread();
  ~InterruptibleThread();
  InterruptibleThread(const InterruptibleThread&) = delete;
  InterruptibleThread& operator=(const InterruptibleThread&) = delete;

 private:
  // Windows: a handle of the thread, for the cancellation; POSIX keeps none.
  [[maybe_unused]] void* thread_ = nullptr;
};

}  // namespace parvenel

// A stop ends the waits of every thread made interruptible, and of no other thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "platform/interrupted_waits.h"
#include "platform/win32_calls.h"

namespace parvenel {
namespace {

// A thread that waits to read a pipe that nobody writes.
class PipeReader {
 public:
  explicit PipeReader(bool interruptible) {
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    EXPECT_TRUE(::CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    readEnd_.Reset(readEnd);
    writeEnd_.Reset(writeEnd);
    thread_ = std::thread([this, interruptible] {
      std::optional<InterruptibleThread> waits;
      if (interruptible) waits.emplace();
      char byte;
      DWORD got = 0;
      error_ =
          ::ReadFile(readEnd_.Get(), &byte, 1, &got, nullptr) ? ERROR_SUCCESS : ::GetLastError();
      done_ = true;
    });
  }
  ~PipeReader() {
    Release();
    thread_.join();
  }

  bool Done() const { return done_; }
  DWORD Error() const { return error_; }
  // Writes the byte the reader waits for.
  void Release() {
    DWORD put = 0;
    if (!done_) ::WriteFile(writeEnd_.Get(), "x", 1, &put, nullptr);
  }

 private:
  UniqueHandle readEnd_;
  UniqueHandle writeEnd_;
  std::atomic<bool> done_ = false;
  std::atomic<DWORD> error_ = ERROR_SUCCESS;
  std::thread thread_;
};

TEST(InterruptibleThread, AStopEndsTheWaitsOfTheThreadsMadeInterruptible) {
  PipeReader first(true);
  PipeReader second(true);
  PipeReader untouched(false);
  // A stop cancels what waits when it comes: until both have begun to wait, it may come early.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!(first.Done() && second.Done()) && std::chrono::steady_clock::now() < deadline) {
    InterruptWaits();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(first.Done() && second.Done());
  EXPECT_EQ(first.Error(), static_cast<DWORD>(ERROR_OPERATION_ABORTED));
  EXPECT_EQ(second.Error(), static_cast<DWORD>(ERROR_OPERATION_ABORTED));
  EXPECT_TRUE(WaitsInterrupted());
  EXPECT_FALSE(untouched.Done());
  untouched.Release();
}

}  // namespace
}  // namespace parvenel

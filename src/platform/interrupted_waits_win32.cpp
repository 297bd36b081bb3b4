#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/interrupted_waits.h"
#include "platform/thread_waits.h"
#include "platform/win32_calls.h"

namespace parvenel {

namespace {

// A stop arrives on a thread of its own (the console's handler), which cancels the waits of
// these; made on first use, so that a static InterruptibleThread finds them.
std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<HANDLE>& RegisteredThreads() {
  static std::vector<HANDLE> threads;
  return threads;
}

}  // namespace

InterruptibleThread::InterruptibleThread() {
  HANDLE thread = nullptr;
  // GetCurrentThread() names whichever thread uses it: another thread needs a real handle.
  if (!::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(),
                         &thread, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
    return;
  }
  const std::lock_guard lock(RegistryMutex());
  RegisteredThreads().push_back(thread);
  thread_ = thread;
}

InterruptibleThread::~InterruptibleThread() {
  if (thread_ == nullptr) return;
  {
    const std::lock_guard lock(RegistryMutex());
    std::vector<HANDLE>& threads = RegisteredThreads();
    threads.erase(std::remove(threads.begin(), threads.end(), thread_), threads.end());
  }
  ::CloseHandle(thread_);
}

void EndRegisteredWaits() noexcept {
  const std::lock_guard lock(RegistryMutex());
  for (const HANDLE thread : RegisteredThreads()) ::CancelSynchronousIo(thread);
}

}  // namespace parvenel

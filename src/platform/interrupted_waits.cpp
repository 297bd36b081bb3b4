#include "platform/interrupted_waits.h"

#include <atomic>

#include "platform/thread_waits.h"

namespace parvenel {

namespace {

std::atomic<bool> interrupted = false;
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets it");

}  // namespace

void InterruptWaits() noexcept {
  interrupted.store(true, std::memory_order_relaxed);
  EndRegisteredWaits();
}

bool WaitsInterrupted() noexcept { return interrupted.load(std::memory_order_relaxed); }

}  // namespace parvenel

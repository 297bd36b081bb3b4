#include "platform/interrupted_waits.h"
#include "platform/thread_waits.h"

namespace parvenel {

// The stop's signal cuts short the wait of the thread it lands on; the others' reads and writes
// of regular files end on their own.
InterruptibleThread::InterruptibleThread() = default;

InterruptibleThread::~InterruptibleThread() = default;

void EndRegisteredWaits() noexcept {}

}  // namespace parvenel

// Each system's part of interrupted_waits.h: ending the waits of the InterruptibleThreads. Only
// the platform's implementation files include this.
#pragma once

namespace parvenel {

// Ends the waits of every InterruptibleThread alive; safe in a signal handler.
void EndRegisteredWaits() noexcept;

}  // namespace parvenel

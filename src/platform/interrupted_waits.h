// Stops from outside the process (a signal, a closed console) that end the file layer's waits on
// something outside it: a FIFO without a writer or a reader, a terminal nobody types into.
#pragma once

namespace parvenel {

// From now on, a call of the file layer that a signal cuts short fails with FileError instead of
// going on, and a write cut short writes no more. Safe in a signal handler.
void InterruptWaits() noexcept;

// Whether InterruptWaits has been called.
bool WaitsInterrupted() noexcept;

}  // namespace parvenel

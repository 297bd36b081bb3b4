#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "platform/interrupted_waits.h"
#include "terminal_run_host.h"

namespace parvenel::cli {

namespace {

// The signals that stop a run as the stop button does, so that it cleans up behind itself.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Written only by the signal handler, on whichever thread it runs: the number of the signal
// that asked for a stop.
std::atomic<int> stopSignal = 0;
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler writes it");

extern "C" void OnStopSignal(int signal) {
  stopSignal = signal;
  InterruptWaits();
}

// Without SA_RESTART a stop cuts short the system call that waits (an open() or a read() of a
// FIFO without a writer, a write() to one that nobody reads), which then fails with EINTR, so
// that the run sees the stop instead of waiting on. A signal that the caller chose to ignore
// (nohup, a script's background job) stays ignored.
void CatchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (const int signal : kStopSignals) {
    struct sigaction inherited;
    if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace

TerminalRunHost::TerminalRunHost(bool& stopFlag, std::string countedThings)
    : stopFlag_(stopFlag),
      countedThings_(std::move(countedThings)),
      drawProgress_(::isatty(STDERR_FILENO) == 1),
      started_(std::chrono::steady_clock::now()) {
  stopSignal = 0;
  CatchStopSignals();
}

// The handlers stay: the process ends soon after the run, and its status follows the outcome.
TerminalRunHost::~TerminalRunHost() = default;

int TerminalRunHost::StoppedExitStatus() const {
  const int signal = stopSignal;
  return 128 + (signal != 0 ? signal : SIGINT);
}

void TerminalRunHost::PumpMessages() {
  if (stopSignal != 0) stopFlag_ = true;
}

}  // namespace parvenel::cli

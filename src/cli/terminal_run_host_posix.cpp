#include <unistd.h>

#include <csignal>

#include "terminal_run_host.h"

namespace parvenel::cli {

namespace {

// The signals that stop a run as the stop button does, so that it cleans up behind itself.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Written only by the signal handler: the number of the signal that asked for a stop.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

}  // namespace

TerminalRunHost::TerminalRunHost(bool& stopFlag, std::string countedThings)
    : stopFlag_(stopFlag),
      countedThings_(std::move(countedThings)),
      drawProgress_(::isatty(STDERR_FILENO) == 1),
      started_(std::chrono::steady_clock::now()) {
  stopSignal = 0;
  for (const int signal : kStopSignals) std::signal(signal, OnStopSignal);
}

// The handlers stay: the process ends soon after the run, and its status follows the outcome.
TerminalRunHost::~TerminalRunHost() = default;

int TerminalRunHost::StoppedExitStatus() const {
  return 128 + (stopSignal != 0 ? stopSignal : SIGINT);
}

void TerminalRunHost::PumpMessages() {
  if (stopSignal != 0) stopFlag_ = true;
}

}  // namespace parvenel::cli

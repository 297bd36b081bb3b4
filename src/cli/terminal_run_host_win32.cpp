#include <atomic>
#include <csignal>

#include "platform/interrupted_waits.h"
#include "platform/win32_calls.h"
#include "terminal_run_host.h"

namespace parvenel::cli {

namespace {

constexpr DWORD kNoStop = ~DWORD{0};
// Windows ends a process this long after its console was closed; the run must be done sooner.
constexpr DWORD kCloseGraceMilliseconds = 4000;
// SIGHUP's number, which Windows' <csignal> lacks: a closed console stops a run as a hang-up does.
constexpr int kHangUpSignal = 1;

// Written by the console's handler thread: the console event that asked for a stop.
std::atomic<DWORD> stopEvent{kNoStop};
// Set once the host is gone, so that a closing console waits for the run to clean up.
HANDLE RunEnded() {
  static const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return event;
}
// The error console's mode before the progress line's escapes were switched on.
DWORD savedConsoleMode = 0;
bool consoleModeSaved = false;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  DWORD none = kNoStop;
  stopEvent.compare_exchange_strong(none, event);
  // A ReadFile or WriteFile of the run's threads that waits on a pipe or a console then fails,
  // so the run sees the stop; a thread that waits on nothing is not touched.
  InterruptWaits();
  // Ctrl-C and Ctrl-Break are answered at once; the other events end the process on return.
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
    ::WaitForSingleObject(RunEnded(), kCloseGraceMilliseconds);
  }
  return TRUE;
}

// Lets the error console draw the progress line's escapes; false when it is no console or cannot.
bool EnableProgressEscapes() {
  const HANDLE console = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (!::GetConsoleMode(console, &mode)) return false;
  if (!::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return false;
  savedConsoleMode = mode;
  consoleModeSaved = true;
  return true;
}

}  // namespace

TerminalRunHost::TerminalRunHost(bool& stopFlag, std::string countedThings)
    : stopFlag_(stopFlag),
      countedThings_(std::move(countedThings)),
      drawProgress_(EnableProgressEscapes()),
      started_(std::chrono::steady_clock::now()) {
  stopEvent = kNoStop;
  ::ResetEvent(RunEnded());
  // The thread the runs go on (the first host's), for as long as the process lives.
  static const InterruptibleThread runThread;
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

TerminalRunHost::~TerminalRunHost() {
  ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  if (consoleModeSaved) ::SetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), savedConsoleMode);
  consoleModeSaved = false;
  ::SetEvent(RunEnded());
}

int TerminalRunHost::StoppedExitStatus() const {
  switch (stopEvent.load()) {
    case CTRL_BREAK_EVENT:
      return 128 + SIGBREAK;
    case CTRL_CLOSE_EVENT:
      return 128 + kHangUpSignal;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      return 128 + SIGTERM;
    default:
      return 128 + SIGINT;
  }
}

void TerminalRunHost::PumpMessages() {
  if (stopEvent.load() != kNoStop) stopFlag_ = true;
}

}  // namespace parvenel::cli

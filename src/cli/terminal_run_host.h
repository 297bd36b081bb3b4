// The run host of the command line: messages on standard output or error, a redrawn progress line
// on a terminal, and Ctrl-C (or SIGTERM, SIGHUP; on Windows Ctrl-Break and closing the console)
// as the stop button.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/file_error.h"
#include "run/run_host.h"

namespace parvenel::cli {

class TerminalRunHost : public RunHost {
 public:
  // `stopFlag` is the run's stop flag, set when one of those stops arrives; `countedThings` names
  // what the gauge counts ("pieces", "files"). The stops are caught from here on, and end the
  // waits of the file layer's calls on something outside (a FIFO without a writer or a reader,
  // a pipe, a console), which then raise FileError (platform/interrupted_waits.h). On POSIX they
  // stay caught after destruction: a signal that came once the output was in place must not end
  // the process with a status that says it was stopped. A closing Windows console waits (up to
  // 4 s) for the destruction, so the run cleans up first.
  TerminalRunHost(bool& stopFlag, std::string countedThings);

  // The exit status of a run that a stop ended: 128 + the signal's number (130 for Ctrl-C). On
  // Windows, the number of the signal of that meaning: 130 Ctrl-C, 149 Ctrl-Break (SIGBREAK),
  // 129 a closed console (as SIGHUP), 143 logging off or shutting down (as SIGTERM).
  int StoppedExitStatus() const;
  // Whether a stop has arrived, as PumpMessages sees it (setting the stop flag). A FileError met
  // after one is the stop's doing: a wait that it cut short.
  bool Stopped();
  // What `run` returns (an exit status), or StoppedExitStatus when it raises FileError after a
  // stop arrived: the error is then the stop's doing. Other failures pass on.
  template <typename Run>
  int ExitStatusOf(Run&& run) {
    try {
      return run();
    } catch (const FileError&) {
      if (!Stopped()) throw;
      return StoppedExitStatus();
    }
  }
  ~TerminalRunHost() override;
  TerminalRunHost(const TerminalRunHost&) = delete;
  TerminalRunHost& operator=(const TerminalRunHost&) = delete;

  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
  void ShowPlanInfo(const std::string& text) override;
  // The folder's path without its final separator, on standard output.
  void ShowResultFolder(const std::string& path) override;
  void SetProgressMaximum(int maximum) override;
  void SetProgressPosition(int position) override;
  void StepProgress() override;
  void ShowProgress() override;
  void HideProgress() override;
  void ReportBytesDone(int64_t bytes) override;
  void ClearStatus() override {}
  void SetStartEnabled(bool) override {}
  void PumpMessages() override;

  // Takes the progress line off the terminal, so that other output can take its place; the next
  // redraw puts it back.
  void EraseLine();

 private:
  void Redraw();

  bool& stopFlag_;
  std::string countedThings_;
  bool drawProgress_;
  bool progressShown_ = false;
  int maximum_ = 0;
  int position_ = 0;
  int64_t bytesDone_ = 0;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point lastDrawn_;
};

}  // namespace parvenel::cli

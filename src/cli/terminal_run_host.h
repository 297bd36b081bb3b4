// The run host of the command line: messages on standard output or error, a redrawn progress line
// on a terminal, and Ctrl-C (or SIGTERM, SIGHUP) as the stop button.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "run/run_host.h"

namespace parvenel::cli {

class TerminalRunHost : public RunHost {
 public:
  // `stopFlag` is the run's stop flag, set when Ctrl-C, SIGTERM or SIGHUP arrives; `countedThings`
  // names what the gauge counts ("pieces", "files"). The signals are caught from here until
  // destruction.
  TerminalRunHost(bool& stopFlag, std::string countedThings);

  // The exit status of a run that a signal stopped: 128 + its number (130 for Ctrl-C).
  int StoppedExitStatus() const;
  ~TerminalRunHost() override;
  TerminalRunHost(const TerminalRunHost&) = delete;
  TerminalRunHost& operator=(const TerminalRunHost&) = delete;

  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
  void ShowPlanInfo(const std::string& text) override;
  void SetProgressRange(int minimum, int maximum) override;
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

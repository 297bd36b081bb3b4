// What a split or join run sees of the program that started it: the window, the command line,
// or a test.
//
// Contract:
// - A run calls its host only from the thread that started it, which for the window is the GUI
//   thread; the host is never called from two threads at once.
// - PumpMessages() may run any handler of the program before it returns: the stop control
//   (which only sets the run's stop flag), a close of the window (held back until the run is
//   over), a second start of the same run (refused: its start control is disabled), or the start
//   of the other kind of run (a join inside a split, say), which then runs to its end, nested,
//   before the pump returns. A run therefore keeps what it needs in its own locals, never reads a
//   control's text after it started, and shares nothing but its state record with other runs.
// - ShowMessage() is modal: it returns once the user has seen the message, and may pump too.
#pragma once

#include <cstdint>
#include <string>

namespace parvenel {

enum class MessageIcon { kError, kInformation };

class RunHost {
 public:
  virtual ~RunHost() = default;

  // A modal message: returns once the user has seen it.
  virtual void ShowMessage(const std::string& text, const std::string& caption,
                           MessageIcon icon) = 0;
  // The line that describes the planned split.
  virtual void ShowPlanInfo(const std::string& text) = 0;
  // The new folder that a split writes its pieces into (ending in the separator), once made.
  virtual void ShowResultFolder(const std::string& path) = 0;

  // The run's progress gauge, counting pieces or files from 0 up to `maximum`.
  virtual void SetProgressMaximum(int maximum) = 0;
  virtual void SetProgressPosition(int position) = 0;
  virtual void StepProgress() = 0;
  virtual void ShowProgress() = 0;
  virtual void HideProgress() = 0;
  // Bytes the run has copied so far, after every step; for hosts that show throughput.
  virtual void ReportBytesDone(int64_t bytes) = 0;

  virtual void ClearStatus() = 0;
  virtual void SetStartEnabled(bool enabled) = 0;
  // Handles pending user input; a stop request sets the run's stop flag from here. (The window's
  // checksum, which cannot be stopped, holds input back instead: ui/window/digest_pump.h.)
  virtual void PumpMessages() = 0;
};

}  // namespace parvenel

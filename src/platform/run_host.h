// What a split or join run sees of the program that started it: the window, the command line,
// or a test. The run calls these in its own thread, between its steps.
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

  // The run's progress gauge, counted in pieces or files.
  virtual void SetProgressRange(int minimum, int maximum) = 0;
  virtual void SetProgressPosition(int position) = 0;
  virtual void StepProgress() = 0;
  virtual void ShowProgress() = 0;
  virtual void HideProgress() = 0;
  // Bytes the run has copied so far, after every step; for hosts that show throughput.
  virtual void ReportBytesDone(int64_t bytes) = 0;

  virtual void ClearStatus() = 0;
  virtual void SetStartEnabled(bool enabled) = 0;
  // Handles pending user input; a stop request sets the run's stop flag from here.
  virtual void PumpMessages() = 0;
};

}  // namespace parvenel

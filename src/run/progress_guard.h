// Keeps a run's gauge shown for as long as the run lasts, whatever ends it.
#pragma once

#include "run/run_host.h"

namespace parvenel {

class ProgressGuard {
 public:
  // Sets the gauge to count `total` things from 0, shows it and clears the status line; the
  // gauge is hidden again on destruction.
  ProgressGuard(RunHost& host, int total) : host_(host) {
    host_.SetProgressMaximum(total);
    host_.SetProgressPosition(0);
    host_.ShowProgress();
    host_.ClearStatus();
  }
  ~ProgressGuard() { host_.HideProgress(); }
  ProgressGuard(const ProgressGuard&) = delete;
  ProgressGuard& operator=(const ProgressGuard&) = delete;

 private:
  RunHost& host_;
};

}  // namespace parvenel

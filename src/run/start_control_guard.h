// Keeps a run's start control disabled for as long as the run lasts, whatever ends it.
#pragma once

#include "run/run_host.h"

namespace parvenel {

class StartControlGuard {
 public:
  // Disables the start control of `host` now and enables it again on destruction.
  explicit StartControlGuard(RunHost& host) : host_(host) { host_.SetStartEnabled(false); }
  ~StartControlGuard() { host_.SetStartEnabled(true); }
  StartControlGuard(const StartControlGuard&) = delete;
  StartControlGuard& operator=(const StartControlGuard&) = delete;

 private:
  RunHost& host_;
};

}  // namespace parvenel

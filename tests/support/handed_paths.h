// The paths that the platform hands to the system's calls, seen through the fault seam (only
// the Windows layer converts them, and so reports them).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/file_faults.h"

namespace parvenel::test_support {

// Records, from any thread, the paths handed to the system while it lives.
class HandedPaths {
 public:
  std::vector<std::string> Paths() {
    const std::lock_guard lock(mutex_);
    return paths_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> paths_;
  const ScopedSystemPathWatch watch_{[this](const std::string& path) {
    const std::lock_guard lock(mutex_);
    paths_.push_back(path);
  }};
};

}  // namespace parvenel::test_support

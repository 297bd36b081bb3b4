// POSIX only: a command started without waiting for it, for tests that signal it meanwhile.
#pragma once

#include <sched.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "run_cli.h"

namespace parvenel::test_support {

// Starts `program` as RunCommand does, its standard output into the file at `outPath` and its
// standard error into the one at `errPath` (unless options.mergeStreams), and returns at once.
pid_t StartCommand(const std::string& program, const std::vector<std::string>& arguments,
                   const CommandOptions& options, const std::string& outPath,
                   const std::string& errPath);

// Waits for a started command to end: its exit status, or 128 + the signal that ended it.
int ExitStatusOf(pid_t child);

// Until destruction, the commands started run on the first `cores` of the cores the test may use
// (all of them when it has fewer).
class ScopedCores {
 public:
  explicit ScopedCores(int cores);
  ~ScopedCores();
  ScopedCores(const ScopedCores&) = delete;
  ScopedCores& operator=(const ScopedCores&) = delete;

 private:
  cpu_set_t before_;
};

}  // namespace parvenel::test_support

// Runs parvenel-cli (or any command) as a child process and captures what it printed.
#pragma once

#include <string>
#include <vector>

namespace parvenel::testing {

struct CommandResult {
  int exitStatus = -1;
  std::string out;
  std::string err;
};

// Runs the program at `program` with `arguments` (no shell), standard input from /dev/null (NUL
// on Windows).
CommandResult RunCommand(const std::string& program, const std::vector<std::string>& arguments);

// Runs the parvenel-cli built beside the tests.
CommandResult RunCli(const std::vector<std::string>& arguments);

}  // namespace parvenel::testing

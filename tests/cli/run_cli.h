// Runs parvenel-cli (or any command) as a child process and captures what it printed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace parvenel::testing {

struct CommandResult {
  int exitStatus = -1;
  std::string out;
  std::string err;
};

struct CommandOptions {
  std::string workingDirectory;  // the test's own when empty
  bool mergeStreams = false;     // standard error into `out` too, as when both go to one terminal
};

// Runs the program at `program` with `arguments` (no shell), standard input from /dev/null (NUL
// on Windows).
CommandResult RunCommand(const std::string& program, const std::vector<std::string>& arguments,
                         const CommandOptions& options = {});

// The digest of the file at `path`, or of `bytes`, in hexadecimal, by an MD5 that is not ours.
std::string ReferenceMd5HexOf(const std::string& path);
std::string ReferenceMd5HexOfBytes(std::string_view bytes);

// Runs the parvenel-cli built beside the tests.
CommandResult RunCli(const std::vector<std::string>& arguments, const CommandOptions& options = {});

}  // namespace parvenel::testing

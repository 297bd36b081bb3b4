// Runs parvenel-cli (or any command) as a child process and captures what it printed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace parvenel::test_support {

struct CommandResult {
  int ExitStatus = -1;
  std::string Out;
  std::string Err;
};

struct CommandOptions {
  std::string WorkingDirectory = {};  // the test's own when empty
  bool MergeStreams = false;  // standard error into `Out` too, as when both go to one terminal
  std::vector<std::string> Environment = {};  // "NAME=value" beside the test's own (POSIX only)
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

}  // namespace parvenel::test_support

// The verbs of parvenel-cli. Each registers itself on the application; when its callback runs
// it stores the process's exit status: 0 success, 1 an error, 128 + the signal when a signal
// stopped the run (130 for Ctrl-C).
#pragma once

#include <CLI/CLI.hpp>

namespace parvenel::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitUsage = 2;

void AddMd5Command(CLI::App& app, int& exitStatus);
void AddSplitCommand(CLI::App& app, int& exitStatus);
void AddJoinCommand(CLI::App& app, int& exitStatus);

}  // namespace parvenel::cli

// parvenel-cli's own main, which each system's entry point (entry_<system>.cpp) calls once it has
// the arguments in UTF-8 (their wildcards expanded where no shell does it) and standard output
// and error taking UTF-8.
#pragma once

namespace parvenel::cli {

// Parses the command line and runs its verb; returns the process's exit status (commands.h).
int Main(int argc, char** argv);

}  // namespace parvenel::cli

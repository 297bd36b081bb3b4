#include "run_cli_posix.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "temp_dir.h"

extern char** environ;

namespace parvenel::test_support {

pid_t StartCommand(const std::string& program, const std::vector<std::string>& arguments,
                   const CommandOptions& options, const std::string& outPath,
                   const std::string& errPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (options.MergeStreams) {
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  if (!options.WorkingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.WorkingDirectory.c_str());
  }

  std::vector<std::string> argvText = {program};
  argvText.insert(argvText.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : argvText) argv.push_back(argument.data());
  argv.push_back(nullptr);

  std::vector<char*> environment;
  for (char** variable = environ; *variable != nullptr; ++variable)
    environment.push_back(*variable);
  std::vector<std::string> added = options.Environment;
  for (std::string& variable : added) environment.push_back(variable.data());
  environment.push_back(nullptr);

  pid_t child;
  const int spawned =
      posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + program);
  return child;
}

int ExitStatusOf(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child) throw std::runtime_error("lost a child process");
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ScopedCores::ScopedCores(int cores) {
  if (::sched_getaffinity(0, sizeof before_, &before_) != 0)
    throw std::runtime_error("no affinity");
  cpu_set_t chosen;
  CPU_ZERO(&chosen);
  for (int cpu = 0; cpu < CPU_SETSIZE && cores > 0; ++cpu) {
    if (CPU_ISSET(cpu, &before_)) {
      CPU_SET(cpu, &chosen);
      --cores;
    }
  }
  if (::sched_setaffinity(0, sizeof chosen, &chosen) != 0) throw std::runtime_error("no affinity");
}

ScopedCores::~ScopedCores() { ::sched_setaffinity(0, sizeof before_, &before_); }

CommandResult RunCommand(const std::string& program, const std::vector<std::string>& arguments,
                         const CommandOptions& options) {
  TempDir capture;
  const std::string outPath = capture / "out";
  const std::string errPath = capture / "err";
  CommandResult result;
  result.ExitStatus = ExitStatusOf(StartCommand(program, arguments, options, outPath, errPath));
  result.Out = ReadFile(outPath);
  if (!options.MergeStreams) result.Err = ReadFile(errPath);
  return result;
}

}  // namespace parvenel::test_support

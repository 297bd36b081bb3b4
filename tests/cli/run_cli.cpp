#include "run_cli.h"

namespace parvenel::testing {

CommandResult RunCli(const std::vector<std::string>& arguments, const CommandOptions& options) {
  return RunCommand(PARVENEL_CLI_PATH, arguments, options);
}

}  // namespace parvenel::testing

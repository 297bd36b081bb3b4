#include "run_cli.h"

namespace parvenel::testing {

CommandResult RunCli(const std::vector<std::string>& arguments) {
  return RunCommand(PARVENEL_CLI_PATH, arguments);
}

}  // namespace parvenel::testing

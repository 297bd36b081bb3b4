#include "run_cli.h"

#include "reference_md5.h"

namespace parvenel::test_support {

std::string ReferenceMd5HexOf(const std::string& path) { return Md5Hex(ReferenceMd5OfFile(path)); }

std::string ReferenceMd5HexOfBytes(std::string_view bytes) { return Md5Hex(ReferenceMd5(bytes)); }

CommandResult RunCli(const std::vector<std::string>& arguments, const CommandOptions& options) {
  return RunCommand(PARVENEL_CLI_PATH, arguments, options);
}

}  // namespace parvenel::test_support

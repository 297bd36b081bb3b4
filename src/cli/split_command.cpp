#include "commands.h"

namespace parvenel::cli {

void AddSplitCommand(CLI::App&, int&) {}

}  // namespace parvenel::cli

#include "commands.h"

namespace parvenel::cli {

void AddJoinCommand(CLI::App&, int&) {}

}  // namespace parvenel::cli

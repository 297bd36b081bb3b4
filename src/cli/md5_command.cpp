#include "commands.h"

namespace parvenel::cli {

void AddMd5Command(CLI::App&, int&) {}

}  // namespace parvenel::cli

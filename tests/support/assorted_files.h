// One set of files for the many-file digests: more than are hashed at once, so that lanes are
// refilled, with lengths around a block, its padding, a lane's read, a chunk of the devices' reads
// and a run of them, and one that goes on for megabytes while the others end. On Linux (but on
// tmpfs) every third is on the disk alone, and the long one from its middle on, so that the reads
// from memory and from the disk take turns, also within a file.
#pragma once

#include <string>
#include <vector>

#include "temp_dir.h"

namespace parvenel::test_support {

// Writes the files into `dir`, named f0, f1, ...; returns their contents in that order.
std::vector<std::string> WriteAssortedFiles(const TempDir& dir);

}  // namespace parvenel::test_support

// What the system tells about where reads go: which storage device holds a file, so that reads of
// files on one device can take turns in long runs (a disk that seeks pays for every switch), and
// how many cores this process may run on.
#pragma once

#include <string>

namespace parvenel {

// A name for the device whose reads serve `path`: the same for every file on one disk, partitions
// of it included, whatever the disk is. Empty when the system cannot tell (a missing file, say).
std::string StorageDeviceOf(const std::string& path);

// The cores this process may run on (its affinity: `taskset` or the job's limits), at least 1.
unsigned UsableCores();

}  // namespace parvenel

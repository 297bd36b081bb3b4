#include <unistd.h>

#include "platform/thread_files.h"

namespace parvenel {

// Unsharing the whole range copies none of the process's files into the new table.
void KeepOpenFilesOfThisThreadApart() { ::close_range(0, ~0U, CLOSE_RANGE_UNSHARE); }

}  // namespace parvenel

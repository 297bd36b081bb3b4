#include <fcntl.h>
#include <unistd.h>

#include "platform/file_descriptor_posix.h"
#include "platform/reading_hints.h"

namespace parvenel {

// Unsharing the whole range copies none of the process's files into the new table.
void KeepOpenFilesOfThisThreadApart() { ::close_range(0, ~0U, CLOSE_RANGE_UNSHARE); }

void ReadsFrontToBack(const File& file) { ::posix_fadvise(Fd(file), 0, 0, POSIX_FADV_SEQUENTIAL); }

}  // namespace parvenel

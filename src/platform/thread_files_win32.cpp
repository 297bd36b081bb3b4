#include "platform/thread_files.h"

namespace parvenel {

// Windows keeps the handles of a process in one table, and offers a thread no other.
void KeepOpenFilesOfThisThreadApart() {}

}  // namespace parvenel

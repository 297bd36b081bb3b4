#include "platform/reading_hints.h"

namespace parvenel {

// Windows keeps the handles of a process in one table, and offers a thread no other.
void KeepOpenFilesOfThisThreadApart() {}

// Every file is opened for a sequential scan here.
void ReadsFrontToBack(const File&) {}

}  // namespace parvenel

// The descriptor of an open File, for the POSIX implementation files alone.
#pragma once

#include "platform/files.h"

namespace parvenel {

inline int Fd(const File& file) { return static_cast<int>(file.Handle()); }

}  // namespace parvenel

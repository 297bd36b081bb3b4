// Permission bits of files, for writers that put a new file in the place of an old one.
#pragma once

#include <string>

#include "platform/files.h"

namespace parvenel {

// Gives the open file `to` the read, write and execute bits of the existing file at `from`
// (links followed); returns false, changing nothing, when there is no such file. A failure to
// change them raises FileError.
bool CopyPermissions(const std::string& from, const File& to);

}  // namespace parvenel

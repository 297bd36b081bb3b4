// Creating a folder that must be new, so that two callers racing for one name never share it.
#pragma once

#include <string>

namespace parvenel {

// Creates the folder `path` (its parent must exist). Returns false, creating nothing, when the
// name is taken already (by a folder or anything else); other failures raise FileError.
bool CreateNewDirectory(const std::string& path);

}  // namespace parvenel

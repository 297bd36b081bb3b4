// The result folder of a split: always a new one, so that no two splits mix their pieces.
#pragma once

#include <string>

namespace parvenel {

// Creates "result" + `timeText` in `destination` (an existing folder's path ending in the
// separator), or the first free of "…_2", "…_3"... when that name is taken, and syncs
// `destination` so that the new name is on the disk. Returns the new folder's path with the
// separator appended. Failures other than a taken name raise FileError, and leave no new folder.
std::string CreateResultFolder(const std::string& destination, const std::string& timeText);

}  // namespace parvenel

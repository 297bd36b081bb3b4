// The result folder of a split: always a new one, so that no two splits mix their pieces.
#pragma once

#include <string>

namespace parvenel {

// Creates "result" + `timeText` in `destination` (an existing folder's path ending in the
// separator), or the first free of "…_2", "…_3"... when that name is taken. Returns the new
// folder's path with the separator appended. Failures other than a taken name raise FileError.
std::string CreateResultFolder(const std::string& destination, const std::string& timeText);

}  // namespace parvenel

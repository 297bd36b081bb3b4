// How a file is named from another folder, as a program started in that folder opens it.
#pragma once

#include <string>

namespace parvenel {

// `path` relative to `folder`, both seen through their links, with "/" between the components on
// every system (so that a list made on Windows reads the same wherever it is checked); absolute
// where no relative name reaches it (on another drive, say). Paths are UTF-8 on every system.
std::string PathSeenFrom(const std::string& folder, const std::string& path);

}  // namespace parvenel

#include <sys/stat.h>

#include <cerrno>

#include "platform/fault_hooks.h"
#include "platform/file_error.h"
#include "platform/new_directory.h"

namespace parvenel {

bool CreateNewDirectory(const std::string& path) {
  if (faults::Armed()) [[unlikely]]
    faults::StrikeIfDue(FileOperation::kCreateFolder, path);
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  if (errno == EEXIST) return false;
  ThrowSystemError(errno, path);
}

}  // namespace parvenel

#include "platform/file_mode.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/file_error.h"

namespace parvenel {

bool CopyPermissions(const std::string& from, const File& to) {
  struct stat info;
  if (::stat(from.c_str(), &info) != 0) return false;
  // Set-id and sticky bits are not carried over: they belong to the old file's owner.
  if (::fchmod(to.Descriptor(), info.st_mode & 0777) != 0) ThrowSystemError(errno, to.Path());
  return true;
}

}  // namespace parvenel

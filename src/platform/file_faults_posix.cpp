#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/fault_hooks.h"
#include "platform/file_descriptor_posix.h"
#include "platform/file_error.h"

namespace parvenel::faults {

void CutShort(const File& file, size_t length) {
  const int fd = Fd(file);
  struct stat info;
  const off_t position = ::lseek(fd, 0, SEEK_CUR);
  if (position < 0 || ::fstat(fd, &info) != 0) ThrowSystemError(errno, file.Path());
  const off_t wouldGet = std::min<off_t>(static_cast<off_t>(length), info.st_size - position);
  if (::truncate(file.Path().c_str(), position + std::max<off_t>(wouldGet, 0) / 2) != 0) {
    ThrowSystemError(errno, file.Path());
  }
}

}  // namespace parvenel::faults

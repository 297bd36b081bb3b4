#include <linux/magic.h>
#include <sys/vfs.h>

#include "platform/file_size_limit.h"

namespace parvenel {

std::optional<FileSizeLimit> SystemFileSizeLimitOf(const std::string& folder) {
  // The file system's type, not pathconf(_PC_FILESIZEBITS): glibc answers 32 bits there for every
  // type it does not know, tmpfs among them, which holds files of any size.
  struct statfs info;
  if (::statfs(folder.c_str(), &info) != 0) return std::nullopt;
  // vfat, msdos and umsdos all report the one type.
  if (info.f_type == MSDOS_SUPER_MAGIC) return FileSizeLimit{kFatLargestFile, "vfat"};
  return std::nullopt;
}

}  // namespace parvenel

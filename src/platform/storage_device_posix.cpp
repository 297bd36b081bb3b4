#include <sched.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>

#include "platform/storage_device.h"

namespace parvenel {

std::string StorageDeviceOf(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return {};
  // A block device read as a file is read from itself, not from the file system naming it.
  const dev_t device = S_ISBLK(info.st_mode) ? info.st_rdev : info.st_dev;
  const std::string name = std::to_string(major(device)) + ":" + std::to_string(minor(device));
  // A partition shares its disk's heads with the other partitions: Linux names the whole disk in
  // the partition's parent folder of sysfs. File systems of no disk (tmpfs, overlays) have none.
  const std::string sysfs = "/sys/dev/block/" + name;
  if (::access((sysfs + "/partition").c_str(), F_OK) == 0) {
    std::ifstream parent(sysfs + "/../dev");
    std::string disk;
    if (parent >> disk) return disk;
  }
  return name;
}

unsigned UsableCores() {
  cpu_set_t cores;
  if (::sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
  const int count = CPU_COUNT(&cores);
  return count > 0 ? static_cast<unsigned>(count) : 1;
}

}  // namespace parvenel

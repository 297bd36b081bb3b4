#include "page_cache.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace parvenel::test_support {

int64_t CachedBytes(const std::string& path, int64_t size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  void* map = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);
  if (map == MAP_FAILED) return -1;
  const int64_t page = ::sysconf(_SC_PAGESIZE);
  std::vector<unsigned char> resident(static_cast<size_t>((size + page - 1) / page));
  const int asked = ::mincore(map, static_cast<size_t>(size), resident.data());
  ::munmap(map, static_cast<size_t>(size));
  if (asked != 0) return -1;
  int64_t cached = 0;
  for (const unsigned char pageState : resident) cached += (pageState & 1) * page;
  return cached;
}

void DropFromPageCache(const std::string& path, int64_t offset, int64_t length) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // Only clean pages leave the cache: the file's are written first.
  const bool dropped = fd >= 0 && ::fdatasync(fd) == 0 &&
                       ::posix_fadvise(fd, offset, length, POSIX_FADV_DONTNEED) == 0;
  if (fd >= 0) ::close(fd);
  if (!dropped) throw std::runtime_error("cannot drop " + path + " from the page cache");
}

bool KernelTellsWhatIsCached() {
  constexpr long kCachestat = 451;
  // With no descriptor, a kernel that has the call says EBADF.
  return ::syscall(kCachestat, -1, nullptr, nullptr, 0) != 0 && errno != ENOSYS;
}

bool OnTmpfs(const std::string& path) {
  struct statfs info;
  return ::statfs(path.c_str(), &info) == 0 && info.f_type == TMPFS_MAGIC;
}

}  // namespace parvenel::test_support

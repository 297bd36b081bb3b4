#include "platform/write_back.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::ReadFile;
using test_support::TempDir;

constexpr int64_t kStep = 4 * 1024 * 1024;

// The bytes of the first `size` of the file at `path` that are in the page cache.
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

bool OnTmpfs(const std::string& path) {
  struct statfs info;
  return ::statfs(path.c_str(), &info) == 0 && info.f_type == TMPFS_MAGIC;
}

TEST(WriteBack, KeepsNoMoreThanTheBytesInFlightInTheCacheAndNoneOnceFinished) {
  TempDir dir;
  if (OnTmpfs(dir.Path())) GTEST_SKIP() << "tmpfs keeps every file in memory";
  const std::string path = dir / "piece";
  const std::string step = test_support::RandomBytes(kStep, 7);
  constexpr int kSteps = 12;
  File file = File::CreateNew(path);
  WriteBack writeBack(file, WriteBack::Cache::kDrop);
  for (int i = 1; i <= kSteps; ++i) {
    file.Write(step.data(), step.size());
    writeBack.Wrote(kStep);
    EXPECT_LE(CachedBytes(path, i * kStep), WriteBack::kInFlightBytes + kStep) << "step " << i;
  }
  writeBack.Finish();
  file.Close();
  EXPECT_EQ(CachedBytes(path, kSteps * kStep), 0);
  const std::string written = ReadFile(path);
  ASSERT_EQ(written.size(), static_cast<size_t>(kSteps * kStep));
  for (int i = 0; i < kSteps; ++i) {
    EXPECT_TRUE(written.compare(static_cast<size_t>(i * kStep), kStep, step) == 0) << i;
  }
}

TEST(WriteBack, LeavesFilesWithoutAPageCacheAlone) {
  File device = File::CreateOrTruncate("/dev/null");
  WriteBack writeBack(device, WriteBack::Cache::kDrop);
  device.Write("x", 1);
  EXPECT_NO_THROW(writeBack.Wrote(1));
  EXPECT_NO_THROW(writeBack.Finish());
}

}  // namespace
}  // namespace parvenel

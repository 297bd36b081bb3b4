// What the page cache holds of a file, asked without reading: the one question that must never
// move a disk's head.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "page_cache.h"
#include "platform/files.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::DropFromPageCache;
using test_support::OnTmpfs;
using test_support::TempDir;

constexpr int64_t kMiB = 1024 * 1024;

class CachedRead : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::KernelTellsWhatIsCached()) {
      GTEST_SKIP() << "this kernel cannot tell what its cache holds (cachestat, Linux 6.5)";
    }
    test_support::WriteFile(path_, test_support::RandomBytes(kSize, 3));
  }

  static constexpr int64_t kSize = 16 * kMiB + 5;
  TempDir dir_;
  const std::string path_ = dir_ / "file";
};

// On tmpfs too, which holds every file in memory alone.
TEST_F(CachedRead, AFileJustWrittenIsAllInMemory) {
  const File file = File::OpenRead(path_);
  EXPECT_TRUE(file.IsCached(0, kSize));
  EXPECT_TRUE(file.IsCached(kSize - 1, 1)) << "the last byte's page";
  EXPECT_TRUE(file.IsCached(kSize, 0)) << "nothing at all";
}

TEST_F(CachedRead, AFileDroppedToTheDiskIsNot) {
  if (OnTmpfs(dir_.Path())) GTEST_SKIP() << "tmpfs keeps every file in memory";
  DropFromPageCache(path_);
  const File file = File::OpenRead(path_);
  EXPECT_FALSE(file.IsCached(0, kSize));
  EXPECT_FALSE(file.IsCached(kSize - 1, 1));
}

TEST_F(CachedRead, TellsWhichPartIsInMemoryAndStartsNoReadFromTheDisk) {
  if (OnTmpfs(dir_.Path())) GTEST_SKIP() << "tmpfs keeps every file in memory";
  DropFromPageCache(path_);
  {
    // The first mebibyte and a bit into the cache, and no more: no read-ahead.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    std::string head(kMiB + 100, '\0');
    EXPECT_EQ(::pread(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
    ::close(fd);
  }
  const int64_t cached = test_support::CachedBytes(path_, kSize);
  const File file = File::OpenRead(path_);
  EXPECT_TRUE(file.IsCached(0, kMiB));
  EXPECT_TRUE(file.IsCached(kMiB / 2, kMiB / 2 + 100));
  EXPECT_FALSE(file.IsCached(0, 2 * kMiB));
  EXPECT_FALSE(file.IsCached(4 * kMiB, kMiB));
  // What a read from the disk would have begun has had its time to arrive.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(test_support::CachedBytes(path_, kSize), cached);
}

}  // namespace
}  // namespace parvenel

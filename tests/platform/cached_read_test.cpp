// Reads of what the page cache holds alone, which must never wait on the disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "page_cache.h"
#include "platform/file_error.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::DropFromPageCache;
using test_support::OnTmpfs;
using test_support::TempDir;

constexpr size_t kMiB = 1024 * 1024;

class CachedRead : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::KernelTellsWhatIsCached()) {
      GTEST_SKIP() << "this kernel cannot tell what its cache holds (cachestat, Linux 6.5)";
    }
    content_ = test_support::RandomBytes(16 * kMiB + 5, 3);
    test_support::WriteFile(path_, content_);
  }

  // Reads the file with ReadIfCached until it gives nothing or the end; returns the bytes.
  static std::string ReadAllCached(File& file) {
    std::string read;
    std::string buffer(3 * kMiB, '\0');
    while (const std::optional<size_t> got = file.ReadIfCached(buffer.data(), buffer.size())) {
      if (*got == 0) break;
      read.append(buffer, 0, *got);
    }
    return read;
  }

  TempDir dir_;
  const std::string path_ = dir_ / "file";
  std::string content_;
};

TEST_F(CachedRead, ReadsAFileInMemoryToItsEnd) {
  File file = File::OpenRead(path_);
  EXPECT_EQ(ReadAllCached(file), content_);
  char byte;
  EXPECT_EQ(file.ReadIfCached(&byte, 1), std::optional<size_t>(0)) << "the end";
}

TEST_F(CachedRead, ReadsNothingOfAFileOnTheDiskAndLeavesThePositionForTheRead) {
  if (OnTmpfs(dir_.Path())) GTEST_SKIP() << "tmpfs keeps every file in memory";
  DropFromPageCache(path_);
  File file = File::OpenRead(path_);
  std::string buffer(kMiB, '\0');
  EXPECT_EQ(file.ReadIfCached(buffer.data(), buffer.size()), std::nullopt);
  ASSERT_EQ(file.Read(buffer.data(), 10), 10u);
  EXPECT_EQ(buffer.substr(0, 10), content_.substr(0, 10));
}

TEST_F(CachedRead, ReadsWhatIsAllInMemoryAndNeverStartsAReadFromTheDisk) {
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
  const int64_t cached = test_support::CachedBytes(path_, content_.size());
  File file = File::OpenRead(path_);
  std::string buffer(kMiB, '\0');
  ASSERT_EQ(file.ReadIfCached(buffer.data(), kMiB), std::optional<size_t>(kMiB));
  EXPECT_EQ(buffer, content_.substr(0, kMiB));
  EXPECT_EQ(file.ReadIfCached(buffer.data(), kMiB), std::nullopt) << "the rest is on the disk";
  // What a read from the disk would have begun has had its time to arrive.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(test_support::CachedBytes(path_, content_.size()), cached);
  ASSERT_EQ(file.Read(buffer.data(), 10), 10u) << "the read goes on where it stopped";
  EXPECT_EQ(buffer.substr(0, 10), content_.substr(kMiB, 10));
}

TEST_F(CachedRead, MeetsTheReadFaultsThatAReadMeets) {
  File file = File::OpenRead(path_);
  std::string buffer(kMiB, '\0');
  ScopedFileFault fault(FileOperation::kRead, FaultTarget::Exactly(path_), 2);
  EXPECT_EQ(file.ReadIfCached(buffer.data(), buffer.size()), std::optional<size_t>(kMiB));
  EXPECT_THROW(file.ReadIfCached(buffer.data(), buffer.size()), FileError);
}

}  // namespace
}  // namespace parvenel

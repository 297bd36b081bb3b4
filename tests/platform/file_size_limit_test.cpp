#include "platform/file_size_limit.h"

#include <gtest/gtest.h>

#include <optional>

#include "temp_dir.h"

namespace parvenel {
namespace {

std::string Text(const std::optional<FileSizeLimit>& limit) {
  return limit ? limit->FileSystem + " " + std::to_string(limit->LargestFile) : "none";
}

// Where the tests run (ext4, tmpfs, NTFS under Wine) files may be larger than any disk. tmpfs is
// where glibc's pathconf claims 32 bits.
TEST(FileSizeLimitTest, FoldersOnFileSystemsWithoutALimitHaveNone) {
  const test_support::TempDir dir;
  EXPECT_EQ(Text(FileSizeLimitOf(dir.Path())), "none");
  EXPECT_EQ(Text(FileSizeLimitOf(dir / "missing")), "none");
#ifndef _WIN32
  EXPECT_EQ(Text(FileSizeLimitOf("/dev/shm")), "none");
#endif
}

TEST(FileSizeLimitTest, AScopedLimitAnswersForEveryFolderWhileItLives) {
  const test_support::TempDir dir;
  {
    const ScopedFileSizeLimit fat(FileSizeLimit{kFatLargestFile, "FAT32"});
    EXPECT_EQ(Text(FileSizeLimitOf(dir.Path())), "FAT32 4294967295");
  }
  EXPECT_EQ(Text(FileSizeLimitOf(dir.Path())), "none");
}

}  // namespace
}  // namespace parvenel

#include "platform/path_text.h"

#include <gtest/gtest.h>

namespace parvenel {
namespace {

TEST(TrimText, RemovesSpacesAndControlCharactersAtBothEndsOnly) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {" \t/tmp/a b\r\n", "/tmp/a b"},
      {std::string("\0x\x1f", 3), "x"},
      {"\x21!", "\x21!"},
      {"文件 ", "文件"},
  };
  for (const auto& c : cases) EXPECT_EQ(TrimText(c.in), c.out) << c.in;
}

TEST(WithTrailingSeparator, AppendsOnlyWhenMissing) {
#ifdef _WIN32
  GTEST_SKIP() << "the separator is \"\\\" on Windows; WindowsPathText has its cases";
#endif
  EXPECT_EQ(WithTrailingSeparator(""), "/");
  EXPECT_EQ(WithTrailingSeparator("/tmp"), "/tmp/");
  EXPECT_EQ(WithTrailingSeparator("/tmp/"), "/tmp/");
}

TEST(FileNameOf, TakesTheTextAfterTheLastSeparator) {
  EXPECT_EQ(FileNameOf("/a/b/c.txt"), "c.txt");
  EXPECT_EQ(FileNameOf("c.txt"), "c.txt");
  EXPECT_EQ(FileNameOf("/a/b/"), "");
  EXPECT_EQ(FolderOf("/a/b/c.txt"), "/a/b");
  EXPECT_EQ(FolderOf("/c.txt"), "/");
  EXPECT_EQ(FolderOf("c.txt"), ".");
}

#ifdef _WIN32
TEST(WindowsPathText, TheSeparatorIsABackslashAndASlashTypedByAUserWorksToo) {
  const struct {
    std::string in, withSeparator, name, folder;
  } cases[] = {
      {"", "\\", "", "."},  // the root of the current drive, as on the original platform
      {"C:\\dir", "C:\\dir\\", "dir", "C:"},
      {"C:\\dir\\", "C:\\dir\\", "", "C:\\dir"},
      {"C:/dir/", "C:/dir/", "", "C:/dir"},
      {"C:/a\\b/c.txt", "C:/a\\b/c.txt\\", "c.txt", "C:/a\\b"},
      {"\\c.txt", "\\c.txt\\", "c.txt", "\\"},
      {"/c.txt", "/c.txt\\", "c.txt", "/"},
      {"\\\\server\\share", "\\\\server\\share\\", "share", "\\\\server"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithTrailingSeparator(c.in), c.withSeparator) << c.in;
    EXPECT_EQ(FileNameOf(c.in), c.name) << c.in;
    EXPECT_EQ(FolderOf(c.in), c.folder) << c.in;
  }
}
#endif

}  // namespace
}  // namespace parvenel

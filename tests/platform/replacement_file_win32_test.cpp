// What replacement_file.h does on Windows alone: a hidden named file until the commit, the
// replaced file's attributes, devices written in place.
#include <gtest/gtest.h>
#include <windows.h>
#undef DeleteFile

#include <filesystem>

#include "platform/file_error.h"
#include "platform/replacement_file.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::FileSystemPath;
using test_support::ReadFile;
using test_support::SortedNames;
using test_support::TempDir;
using test_support::WriteFile;

DWORD AttributesOf(const std::string& path) {
  return ::GetFileAttributesW(FileSystemPath(path).c_str());
}

class WindowsReplacementFile : public ::testing::Test {
 protected:
  TempDir dir;
  const std::string path = dir / "out";
};

TEST_F(WindowsReplacementFile, TheContentIsAHiddenFileBesideTheTargetUntilTheCommit) {
  WriteFile(path, "old");
  for (const bool commit : {false, true}) {
    ReplacementFile file(path);
    file.Stream().Write("new", 3);
    const std::vector<std::string> names = SortedNames(dir.Path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].rfind(".out.parvenel-", 0), 0u) << names[0];
    EXPECT_NE(AttributesOf(dir / names[0]) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(ReadFile(path), "old");
    if (commit) file.Commit();
  }
  EXPECT_EQ(SortedNames(dir.Path()), std::vector<std::string>{"out"});
  EXPECT_EQ(ReadFile(path), "new");
  EXPECT_EQ(AttributesOf(path) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(WindowsReplacementFile, TheContentTakesTheReplacedFilesAttributes) {
  WriteFile(path, "old");
  ASSERT_TRUE(::SetFileAttributesW(FileSystemPath(path).c_str(),
                                   FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  ReplacementFile file(path);
  file.Stream().Write("new", 3);
  file.Commit();
  EXPECT_EQ(ReadFile(path), "new");
  EXPECT_EQ(AttributesOf(path) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  ::SetFileAttributesW(FileSystemPath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsReplacementFile, AReadOnlyFileIsRefusedBeforeAnythingIsWritten) {
  WriteFile(path, "old");
  ASSERT_TRUE(::SetFileAttributesW(FileSystemPath(path).c_str(), FILE_ATTRIBUTE_READONLY));
  try {
    ReplacementFile file(path);
    ADD_FAILURE() << "opened";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Path(), path);
  }
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(SortedNames(dir.Path()), std::vector<std::string>{"out"});
  ::SetFileAttributesW(FileSystemPath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsReplacementFile, ADeviceIsWrittenInPlace) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(FileSystemPath(dir.Path()));
  for (const char* device : {"NUL", "nul", "\\\\.\\NUL"}) {
    ReplacementFile null(device);
    null.Stream().Write("nothing", 7);
    null.Commit();
  }
  std::filesystem::current_path(before);
  EXPECT_TRUE(SortedNames(dir.Path()).empty());
}

}  // namespace
}  // namespace parvenel

// Paths on Windows as the system takes them without a length limit: the long form that every
// call taking a path is handed (seen through the fault seam, since Wine applies no limit), and
// the paths that users see, which stay as typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "handed_paths.h"
#include "platform/file_error.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/new_directory.h"
#include "platform/replacement_file.h"
#include "platform/storage_device.h"
#include "platform/win32_calls.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::HandedPaths;
using test_support::ReadFile;
using test_support::TempDir;

std::string WithBackslashes(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

class LongPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateNewDirectory(dir / std::string(140, 'a')));
    ASSERT_TRUE(CreateNewDirectory(deep));
  }

  TempDir dir;
  // Typed with both separators; well beyond the 260 characters of the system's old limit.
  const std::string deep = dir / (std::string(140, 'a') + "\\" + std::string(140, 'b'));
};

TEST_F(LongPaths, EveryCallThatTakesAPathIsHandedTheLongForm) {
  const std::string file = deep + "/file.bin";
  const std::string renamed = deep + "/renamed.bin";
  ASSERT_GT(file.size(), 300u);
  HandedPaths handed;

  File created = File::CreateNew(file);
  created.Write("abc", 3);
  created.Close();
  EXPECT_TRUE(FileExists(file));
  EXPECT_TRUE(DirectoryExists(deep));
  EXPECT_EQ(ReadFile(file), "abc");
  ReplacementFile replacement(file);
  replacement.Stream().Write("new", 3);
  replacement.Commit();
  RenameFile(file, renamed);
  EXPECT_TRUE(SameFile(renamed, WithBackslashes(renamed)));
  ASSERT_EQ(ListDirectory(deep).size(), 1u);
  EXPECT_EQ(ListDirectory(deep)[0].Name, "renamed.bin");
  EXPECT_EQ(ReadFile(renamed), "new");
  EXPECT_FALSE(StorageDeviceOf(renamed).empty());
  EXPECT_TRUE(DeleteFile(renamed));
  EXPECT_TRUE(DeleteEmptyDirectory(deep));

  const std::vector<std::string> paths = handed.Paths();
  EXPECT_NE(std::find(paths.begin(), paths.end(), "\\\\?\\" + WithBackslashes(file)), paths.end());
  EXPECT_GT(std::count_if(paths.begin(), paths.end(), [](const auto& p) { return p.size() > 300; }),
            10);
  for (const std::string& path : paths) {
    EXPECT_TRUE(path.starts_with("\\\\?\\")) << path;
  }
}

TEST_F(LongPaths, ErrorsNameThePathAsTyped) {
  const std::string missing = deep + "/missing";
  try {
    File::OpenRead(missing);
    FAIL() << "opened";
  } catch (const FileError& error) {
    EXPECT_EQ(error.ErrorNumber(), ENOENT);
    EXPECT_EQ(error.Path(), missing);
    EXPECT_EQ(std::string(error.what()).find("\\\\?\\"), std::string::npos) << error.what();
  }
}

TEST(SystemPath, IsAbsoluteWithTheSystemsRulesBehindThePrefix) {
  const std::u8string current = std::filesystem::current_path().u8string();
  const std::string here(current.begin(), current.end());
  const struct {
    std::string typed;
    std::string handed;
    bool device;
  } cases[] = {
      {"sub/file", "\\\\?\\" + here + "\\sub\\file", false},
      {"C:\\a\\..\\b/./c", "\\\\?\\C:\\b\\c", false},
      // Windows drops a name's trailing dots and spaces; the long form would keep them.
      {"C:\\a\\file. .", "\\\\?\\C:\\a\\file", false},
      {"\\\\server\\share\\file", "\\\\?\\UNC\\server\\share\\file", false},
      {"//server/share/file", "\\\\?\\UNC\\server\\share\\file", false},
      // The system's own forms, which it takes literally.
      {"\\\\?\\C:\\a\\nul", "\\\\?\\C:\\a\\nul", false},
      {"\\\\.\\COM1", "\\\\.\\COM1", true},
      // Devices, which the system finds by their names.
      {"NUL", "NUL", true},
      {"C:\\a\\nul", "C:\\a\\nul", true},
      {"NUL ", "NUL ", true},
      {"COM1", "COM1", true},
      {"CONIN$", "CONIN$", true},
      {"conout$", "conout$", true},
      {"", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8Text(SystemPath(c.typed)), c.handed) << c.typed;
    EXPECT_EQ(NamesADevice(c.typed), c.device) << c.typed;
  }
}

TEST(SystemPath, IsShownAsUsersWriteIt) {
  EXPECT_EQ(ShownPath(L"\\\\?\\C:\\a\\b"), "C:\\a\\b");
  EXPECT_EQ(ShownPath(L"\\\\?\\UNC\\server\\share\\b"), "\\\\server\\share\\b");
  EXPECT_EQ(ShownPath(L"C:\\a"), "C:\\a");
}

}  // namespace
}  // namespace parvenel

// What files.h does on Windows alone: attributes, both separators, the drive's root, sharing
// with other programs, renames that a busy file delays, names that the ANSI code page cannot
// hold, and the system's errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "platform/file_error.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/path_text.h"
#include "platform/win32_calls.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::CreateDirectories;
using test_support::FileSystemPath;
using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

// Thai and an emoji: in no ANSI code page, so only the wide calls reach this name.
const std::string kWideName = "\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2-\xF0\x9F\x98\x80.bin";

void SetAttributes(const std::string& path, DWORD attributes) {
  ASSERT_TRUE(::SetFileAttributesW(FileSystemPath(path).c_str(), attributes)) << path;
}

// Another program's handle on a file, with its own sharing.
UniqueHandle OtherProgramsHandle(const std::string& path, DWORD access, DWORD sharing) {
  return UniqueHandle(::CreateFileW(FileSystemPath(path).c_str(), access, sharing, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

TEST(WindowsFiles, ListingMarksHiddenEntriesAndTakesSystemFilesAsFiles) {
  TempDir dir;
  WriteFile(dir / "Part01", "1");
  WriteFile(dir / "system", "s");
  WriteFile(dir / ".dotted", "not hidden here");
  WriteFile(dir / "hidden", "h");
  std::filesystem::create_directory(dir / "sub");
  SetAttributes(dir / "system", FILE_ATTRIBUTE_SYSTEM);
  SetAttributes(dir / "hidden", FILE_ATTRIBUTE_HIDDEN);
  SetAttributes(dir / "sub", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);

  auto entries = ListDirectory(dir.Path());
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.Name < b.Name; });
  ASSERT_EQ(entries.size(), 5u);
  const struct {
    const char* name;
    EntryKind kind;
    bool hidden;
  } expected[] = {{".dotted", EntryKind::kFile, false},
                  {"Part01", EntryKind::kFile, false},
                  {"hidden", EntryKind::kFile, true},
                  {"sub", EntryKind::kDirectory, true},
                  {"system", EntryKind::kFile, false}};
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].Name, expected[i].name);
    EXPECT_EQ(entries[i].Kind, expected[i].kind) << entries[i].Name;
    EXPECT_EQ(entries[i].Hidden, expected[i].hidden) << entries[i].Name;
  }
  SetAttributes(dir / "system", FILE_ATTRIBUTE_NORMAL);
  SetAttributes(dir / "hidden", FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsFiles, BackslashesAndSlashesMixFreely) {
  TempDir dir;
  const std::string base = dir.Path();
  CreateDirectories(base + "\\a/b\\c");
  EXPECT_TRUE(DirectoryExists(base + "/a\\b/c/"));
  WriteFile(base + "\\a\\b\\c\\file", "content");
  EXPECT_TRUE(FileExists(base + "/a/b/c/file"));
  EXPECT_EQ(ReadFile(base + "\\a/b\\c/file"), "content");
  EXPECT_TRUE(SameFile(base + "\\a\\b\\c\\file", base + "/a/./b//c/FILE"));
  EXPECT_EQ(ListDirectory(base + "/a/b\\c\\").size(), 1u);
}

TEST(WindowsFiles, AnEmptyFolderTextNamesTheRootOfTheCurrentDrive) {
  const std::string root = WithTrailingSeparator("");
  EXPECT_EQ(root, "\\");
  EXPECT_TRUE(DirectoryExists(root));
  EXPECT_TRUE(std::filesystem::equivalent(root, std::filesystem::current_path().root_path()));
}

TEST(WindowsFiles, AFileHeldOpenByAnotherProgramIsReadWhenItSharesReading) {
  TempDir dir;
  const std::string path = dir / "held";
  WriteFile(path, "being written elsewhere");
  {
    // A program that writes on and lets others read and write, as a log writer does.
    const UniqueHandle writer =
        OtherProgramsHandle(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(writer.IsOpen());
    EXPECT_EQ(ReadFile(path), "being written elsewhere");
  }
  {
    // A program that lets nobody read: the system's sharing violation, as "access denied".
    const UniqueHandle exclusive = OtherProgramsHandle(path, GENERIC_READ, 0);
    ASSERT_TRUE(exclusive.IsOpen());
    try {
      File::OpenRead(path);
      FAIL() << "no error";
    } catch (const FileError& error) {
      EXPECT_EQ(error.ErrorNumber(), EACCES);
      EXPECT_EQ(error.Path(), path);
    }
    // Held is not missing: the split reports the error, not "no such file".
    EXPECT_THROW(File::OpenIfRegular(path), FileError);
  }
  {
    // What we write is not shared, as on the original platform.
    File piece = File::CreateNew(dir / "piece");
    const UniqueHandle reader =
        OtherProgramsHandle(dir / "piece", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_FALSE(reader.IsOpen());
  }
}

TEST(WindowsFiles, ANameOutsideTheCodePageKeepsEveryCharacter) {
  TempDir dir;
  const std::string path = dir / kWideName;
  File file = File::CreateNew(path);
  file.Write("wide", 4);
  file.Close();

  EXPECT_TRUE(std::filesystem::exists(FileSystemPath(path)));
  EXPECT_TRUE(FileExists(path));
  EXPECT_EQ(ReadFile(path), "wide");
  const auto entries = ListDirectory(dir.Path());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Name, kWideName);
  RenameFile(path, dir / (kWideName + "2"));
  EXPECT_EQ(ReadFile(dir / (kWideName + "2")), "wide");
}

TEST(WindowsFiles, ErrorsCarryTheSystemsTextItsErrnoAndThePath) {
  TempDir dir;
  const struct {
    std::string path;
    int errorNumber;
  } cases[] = {
      {dir / "missing", ENOENT},
      {dir / "missing/file", ENOENT},
      {dir.Path(), EACCES},  // a folder is no file to open
  };
  for (const auto& c : cases) {
    try {
      File::OpenRead(c.path);
      ADD_FAILURE() << c.path;
    } catch (const FileError& error) {
      const std::string text = error.what();
      const std::string tail = ": " + c.path;
      EXPECT_EQ(error.ErrorNumber(), c.errorNumber) << text;
      EXPECT_EQ(error.Path(), c.path);
      ASSERT_GT(text.size(), tail.size()) << text;
      EXPECT_TRUE(text.ends_with(tail)) << text;
      // The system's own sentence, without its full stop and line break before the path.
      const char last = text[text.size() - tail.size() - 1];
      EXPECT_TRUE(last != '.' && last != '\n' && last != ' ') << text;
    }
  }
}

TEST(WindowsFiles, OthersMayRenameAndDeleteAFileBeingRead) {
  TempDir dir;
  WriteFile(dir / "read", "content");
  File reader = File::OpenRead(dir / "read");
  ASSERT_TRUE(
      ::MoveFileExW(FileSystemPath(dir / "read").c_str(), FileSystemPath(dir / "moved").c_str(), 0))
      << ::GetLastError();
  ASSERT_TRUE(::DeleteFileW(FileSystemPath(dir / "moved").c_str())) << ::GetLastError();
  char buffer[16];
  EXPECT_EQ(reader.Read(buffer, sizeof buffer), 7u);
}

class BusyRename : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(from, "new");
    WriteFile(to, "old");
  }
  // A due fault of the seam is the system's answer to one attempt.
  std::unique_ptr<ScopedFileFault> Refusal(int attempt, int errorNumber = EACCES) {
    return std::make_unique<ScopedFileFault>(FileOperation::kRename, FaultTarget::Exactly(to),
                                             attempt, errorNumber);
  }

  TempDir dir;
  const std::string from = dir / "new";
  const std::string to = dir / "out";
};

TEST_F(BusyRename, SharingAndAccessErrorsAreWaitedOut) {
  // What a scanner holding the old file for a moment gives: access denied, twice.
  const auto first = Refusal(1);
  const auto second = Refusal(2);
  RenameFile(from, to);
  EXPECT_TRUE(first->Struck());
  EXPECT_TRUE(second->Struck());
  EXPECT_EQ(ReadFile(to), "new");
  EXPECT_FALSE(FileExists(from));
}

TEST_F(BusyRename, TenRefusalsFailAndOtherErrorsFailAtOnce) {
  std::vector<std::unique_ptr<ScopedFileFault>> refusals;
  for (int attempt = 1; attempt <= 11; ++attempt) refusals.push_back(Refusal(attempt));
  EXPECT_THROW(RenameFile(from, to), FileError);
  EXPECT_TRUE(refusals[9]->Struck());
  EXPECT_FALSE(refusals[10]->Struck());
  refusals.clear();

  const auto full = Refusal(1, ENOSPC);
  const auto later = Refusal(2);
  EXPECT_THROW(RenameFile(from, to), FileError);
  EXPECT_FALSE(later->Struck());
  EXPECT_EQ(ReadFile(to), "old");
  EXPECT_EQ(ReadFile(from), "new");
}

TEST_F(BusyRename, TheFileIsPutInPlaceOnceAnotherProgramLetsTheOldOneGo) {
  // Held without letting it be replaced, as a sync client reading it does.
  UniqueHandle holder = OtherProgramsHandle(to, GENERIC_READ, FILE_SHARE_READ);
  ASSERT_TRUE(holder.IsOpen());
  std::thread letGo([&holder] {
    ::Sleep(200);
    holder.Reset(INVALID_HANDLE_VALUE);
  });
  EXPECT_NO_THROW(RenameFile(from, to));
  letGo.join();
  EXPECT_EQ(ReadFile(to), "new");
}

TEST(WindowsFiles, TheSystemsErrorsHaveTheirErrnoValues) {
  const struct {
    DWORD error;
    int errorNumber;
  } cases[] = {{ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
               {ERROR_NOT_READY, ENODEV},
               {ERROR_DEVICE_NOT_CONNECTED, ENODEV},
               {ERROR_OPERATION_ABORTED, EINTR},
               {ERROR_FILE_TOO_LARGE, EFBIG},
               {ERROR_SHARING_VIOLATION, EACCES}};
  for (const auto& c : cases) EXPECT_EQ(ErrnoOf(c.error), c.errorNumber) << c.error;
}

}  // namespace
}  // namespace parvenel

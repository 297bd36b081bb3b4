#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>

#include "platform/file_error.h"
#include "platform/file_faults.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

TEST(Files, ExistenceTellsFilesFromFolders) {
  TempDir dir;
  WriteFile(dir / "file", "x");
  EXPECT_TRUE(FileExists(dir / "file"));
#ifndef _WIN32  // a link needs a privilege there
  std::filesystem::create_symlink(dir / "file", dir / "link");
  EXPECT_TRUE(FileExists(dir / "link"));
#endif
  EXPECT_FALSE(FileExists(dir.Path()));
  EXPECT_FALSE(FileExists(dir / "missing"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_TRUE(DirectoryExists(dir.Path()));
  EXPECT_TRUE(DirectoryExists(dir.Path() + "/"));
  EXPECT_FALSE(DirectoryExists(dir / "file"));
  EXPECT_FALSE(DirectoryExists(""));
}

TEST(Files, OpenErrorsCarryTheReasonAndThePath) {
#ifdef _WIN32
  GTEST_SKIP() << "the reason is the system's text in the user's language; files_win32_test checks "
                  "its form";
#endif
  TempDir dir;
  try {
    File::OpenRead(dir / "missing");
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(std::string(error.what()), "No such file or directory: " + (dir / "missing"));
    EXPECT_EQ(error.Path(), dir / "missing");
  }
}

TEST(Files, CreateNewRefusesAnExistingNameAndCreateOrTruncateEmptiesIt) {
  TempDir dir;
  WriteFile(dir / "a", "old content");
  EXPECT_THROW(File::CreateNew(dir / "a"), FileError);
  EXPECT_EQ(ReadFile(dir / "a"), "old content");
  File::CreateOrTruncate(dir / "a").Close();
  EXPECT_EQ(ReadFile(dir / "a"), "");
}

TEST(Files, DeleteAndRename) {
  TempDir dir;
  WriteFile(dir / "a", "A");
  WriteFile(dir / "b", "B");
  RenameFile(dir / "a", dir / "b");
  EXPECT_EQ(ReadFile(dir / "b"), "A");
  EXPECT_FALSE(FileExists(dir / "a"));
  EXPECT_TRUE(DeleteFile(dir / "b"));
  EXPECT_FALSE(DeleteFile(dir / "b"));
}

TEST(Files, SyncsPassWhereThereIsNothingToSyncAndFailOnMissingFolders) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows syncs no folders, and has no /dev/null";
#else
  TempDir dir;
  File device = File::CreateOrTruncate("/dev/null");
  device.Write("x", 1);
  EXPECT_NO_THROW(device.Sync());
  try {
    SyncDirectory(dir / "missing");
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Path(), dir / "missing");
    EXPECT_EQ(error.ErrorNumber(), ENOENT);
  }
#endif
}

TEST(Files, SameFileSeesThroughSpellings) {
  TempDir dir;
  WriteFile(dir / "a", "A");
  WriteFile(dir / "b", "A");
  EXPECT_TRUE(SameFile(dir / "a", dir.Path() + "/./a"));
  EXPECT_TRUE(SameFile(dir / "a", dir.Path() + "//a"));
  EXPECT_FALSE(SameFile(dir / "a", dir / "b"));
  EXPECT_FALSE(SameFile(dir / "a", dir / "missing"));
}

TEST(ListDirectory, ListsFilesAndFoldersButNoOtherKinds) {
#ifdef _WIN32
  GTEST_SKIP() << "FIFOs and names hidden by a leading dot are POSIX's, and a link needs a "
                  "privilege; files_win32_test lists hidden and system files";
#else
  TempDir dir;
  WriteFile(dir / "Part01", "1");
  WriteFile(dir / ".hidden", "h");
  std::filesystem::create_directory(dir / "sub");
  std::filesystem::create_symlink(dir / "Part01", dir / "link");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);

  auto entries = ListDirectory(dir.Path());
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.Name < b.Name; });
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].Name, ".hidden");
  EXPECT_TRUE(entries[0].Hidden);
  EXPECT_EQ(entries[1].Name, "Part01");
  EXPECT_EQ(entries[1].Kind, EntryKind::kFile);
  EXPECT_FALSE(entries[1].Hidden);
  EXPECT_EQ(entries[2].Name, "link");
  EXPECT_EQ(entries[2].Kind, EntryKind::kFile);
  EXPECT_EQ(entries[3].Name, "sub");
  EXPECT_EQ(entries[3].Kind, EntryKind::kDirectory);
  EXPECT_THROW(ListDirectory(dir / "missing"), FileError);
#endif
}

TEST(Files, OpenRegularForReadingOpensOnlyRegularFilesAndNeverWaits) {
  TempDir dir;
  WriteFile(dir / "file", "12345");
  int64_t size = -1;
  std::optional<File> file = File::OpenRegularForReading(dir / "file", size);
  ASSERT_TRUE(file);
  EXPECT_EQ(size, 5);
  char bytes[8];
  EXPECT_EQ(file->Read(bytes, sizeof bytes), 5u);
  EXPECT_EQ(File::OpenRegularForReading(dir.Path(), size), std::nullopt) << "a folder";
  EXPECT_THROW(File::OpenRegularForReading(dir / "missing", size), FileError);
#ifndef _WIN32
  // Opened as OpenRead would, it would wait for a writer for ever.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(File::OpenRegularForReading(dir / "fifo", size), std::nullopt);
  EXPECT_EQ(File::OpenRegularForReading("/dev/null", size), std::nullopt);
#endif
}

// Copies `content` with the copier in steps of `step` bytes, between files in two folders.
std::string CopyInSteps(const std::string& fromDir, const std::string& toDir,
                        const std::string& content, int64_t step) {
  WriteFile(fromDir + "/source", content);
  File from = File::OpenRead(fromDir + "/source");
  File to = File::CreateNew(toDir + "/target");
  StreamCopier copier;
  for (int64_t done = 0; done < static_cast<int64_t>(content.size()); done += step) {
    copier.Copy(from, to, std::min<int64_t>(step, static_cast<int64_t>(content.size()) - done));
  }
  to.Close();
  return ReadFile(toDir + "/target");
}

TEST(StreamCopier, CopiesExactlyTheAskedBytesInOrder) {
  TempDir dir;
  const std::string content = test_support::RandomBytes(5 * 1024 * 1024 + 7, 1);
  EXPECT_EQ(CopyInSteps(dir.Path(), dir.Path(), content, 1024 * 1024 + 3), content);
}

TEST(StreamCopier, CopiesAcrossFileSystemsWhereTheKernelMayRefuse) {
  if (!std::filesystem::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm";
  TempDir dir;
  const std::string shm = "/dev/shm/parvenel-copy-" + std::to_string(::getpid());
  std::filesystem::create_directory(shm);
  const std::string content = test_support::RandomBytes(9 * 1024 * 1024 + 1, 2);
  EXPECT_EQ(CopyInSteps(shm, dir.Path(), content, 4 * 1024 * 1024), content);
  std::filesystem::remove_all(shm);
}

TEST(StreamCopier, ASourceThatEndsEarlyIsAnError) {
  TempDir dir;
  WriteFile(dir / "short", "abc");
  File from = File::OpenRead(dir / "short");
  File to = File::CreateNew(dir / "target");
  StreamCopier copier;
  EXPECT_THROW(copier.Copy(from, to, 4), FileError);
}

TEST(ScopedFileFault, FailsTheNthOperationOnceWithTheGivenReason) {
  TempDir dir;
  WriteFile(dir / "source", "abcdef");
  File from = File::OpenRead(dir / "source");
  File to = File::CreateNew(dir / "target");
  StreamCopier copier;
  {
    ScopedFileFault fault(FileOperation::kWrite, FaultTarget::Exactly(dir / "target"), 2, ENOSPC);
    copier.Copy(from, to, 2);
    try {
      copier.Copy(from, to, 2);
      FAIL() << "no error";
    } catch (const FileError& error) {
      EXPECT_EQ(std::string(error.what()), "No space left on device: " + (dir / "target"));
    }
    copier.Copy(from, to, 2);
  }
  {
    ScopedFileFault fault(FileOperation::kOpen, FaultTarget::EndingWith("/source"), 1, EACCES);
    EXPECT_THROW(File::OpenRead(dir / "source"), FileError);
    EXPECT_NO_THROW(File::OpenRead(dir / "source"));
  }
  to.Close();
  // The failed step copied nothing, so the next one goes on where the first stopped.
  EXPECT_EQ(ReadFile(dir / "target"), "abcd");
}

}  // namespace
}  // namespace parvenel

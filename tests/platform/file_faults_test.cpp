#include "platform/file_faults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "platform/files.h"
#include "platform/new_directory.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::ReadFile;
using test_support::TempDir;
using test_support::WriteFile;

// The error text of `action`, or "" when it raised none.
template <typename Action>
std::string ErrorOf(Action action) {
  try {
    action();
  } catch (const FileError& error) {
    return error.what();
  }
  return "";
}

std::string Reason(int errorNumber, const std::string& path) {
  return std::string(std::strerror(errorNumber)) + ": " + path;
}

class FileFaultTest : public ::testing::Test {
 protected:
  FileFaultTest() { WriteFile(path, "abcdefgh"); }

  TempDir dir;
  const std::string path = dir / "file";
};

TEST_F(FileFaultTest, OpensFailAtTheNthMatchingPathOnly) {
  const ScopedFileFault fault(FileOperation::kOpen, FaultTarget::EndingWith("/file"), 2, EACCES);
  WriteFile(dir / "other", "");
  EXPECT_NO_THROW(File::OpenRead(dir / "other"));
  EXPECT_NO_THROW(File::OpenRead(path));
  EXPECT_FALSE(fault.Struck());
  EXPECT_EQ(ErrorOf([&] { File::OpenRead(path); }), Reason(EACCES, path));
  EXPECT_TRUE(fault.Struck());
  EXPECT_NO_THROW(File::OpenRead(path));
}

TEST_F(FileFaultTest, AnExactTargetMatchesThatSpellingAlone) {
  const ScopedFileFault fault(FileOperation::kOpen, FaultTarget::Exactly(path));
  EXPECT_NO_THROW(File::OpenRead(dir.Path() + "//file"));
  EXPECT_EQ(ErrorOf([&] { File::OpenRead(path); }), Reason(EIO, path));
}

TEST_F(FileFaultTest, ReadsFailOrFindTheFileCutShort) {
  char buffer[4];
  {
    File file = File::OpenRead(path);
    const ScopedFileFault fault(FileOperation::kRead, FaultTarget::Exactly(path), 2);
    EXPECT_EQ(file.Read(buffer, 2), 2u);
    EXPECT_EQ(ErrorOf([&] { file.Read(buffer, 2); }), Reason(EIO, path));
  }
  {
    File file = File::OpenRead(path);
    const ScopedFileFault fault(FileOperation::kShortRead, FaultTarget::Exactly(path), 2);
    EXPECT_EQ(file.Read(buffer, 2), 2u);
    EXPECT_EQ(file.Read(buffer, 4), 2u);  // cut at half of what was asked
    EXPECT_EQ(file.Read(buffer, 4), 0u);
  }
  EXPECT_EQ(ReadFile(path), "abcd");
}

TEST_F(FileFaultTest, WritesFailWholeOrHalfOnAFullDisk) {
  const struct {
    FileOperation operation;
    int errorNumber;
    std::string stored;
  } cases[] = {
      {FileOperation::kWrite, EIO, "1234"},
      {FileOperation::kFullDisk, ENOSPC, "123456"},
  };
  for (const auto& c : cases) {
    File file = File::CreateOrTruncate(path);
    const ScopedFileFault fault(c.operation, FaultTarget::Exactly(path), 2);
    file.Write("1234", 4);
    EXPECT_EQ(ErrorOf([&] { file.Write("5678", 4); }), Reason(c.errorNumber, path));
    file.Close();
    EXPECT_EQ(ReadFile(path), c.stored);
  }
}

TEST_F(FileFaultTest, TheKernelCopyMeetsTheSameFaults) {
  const std::string target = dir / "target";
  const struct {
    FileOperation operation;
    std::string aimedAt;
    std::string error;
    std::string copied;
  } cases[] = {
      {FileOperation::kRead, path, Reason(EIO, path), ""},
      {FileOperation::kShortRead, path, "文件在读取中途变短了: " + path, "abcd"},
      {FileOperation::kWrite, target, Reason(EIO, target), ""},
      {FileOperation::kFullDisk, target, Reason(ENOSPC, target), "abcd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    WriteFile(path, "abcdefgh");
    File from = File::OpenRead(path);
    File to = File::CreateOrTruncate(target);
    StreamCopier copier;
    const ScopedFileFault fault(c.operation, FaultTarget::Exactly(c.aimedAt));
    EXPECT_EQ(ErrorOf([&] { copier.Copy(from, to, 8); }), c.error);
    to.Close();
    EXPECT_EQ(ReadFile(target), c.copied);
  }
}

TEST_F(FileFaultTest, CloseRenameAndNewFoldersFail) {
  {
    File file = File::CreateOrTruncate(path);
    const ScopedFileFault fault(FileOperation::kClose, FaultTarget::Exactly(path));
    EXPECT_EQ(ErrorOf([&] { file.Close(); }), Reason(EIO, path));
    EXPECT_FALSE(file.IsOpen());
  }
  {
    WriteFile(dir / "new", "new");
    const ScopedFileFault fault(FileOperation::kRename, FaultTarget::Exactly(path), 1, EXDEV);
    EXPECT_EQ(ErrorOf([&] { RenameFile(dir / "new", path); }), Reason(EXDEV, path));
    EXPECT_EQ(ReadFile(dir / "new"), "new");
  }
  {
    const ScopedFileFault fault(FileOperation::kCreateFolder, FaultTarget::EndingWith("/sub"), 1,
                                EROFS);
    EXPECT_EQ(ErrorOf([&] { CreateNewDirectory(dir / "sub"); }), Reason(EROFS, dir / "sub"));
    EXPECT_FALSE(DirectoryExists(dir / "sub"));
  }
}

TEST_F(FileFaultTest, SyncsFailAndWatchesSeeOnlyTheSyncsThatSucceeded) {
  std::vector<std::string> synced;
  const ScopedSyncWatch watch(
      [&](const std::string& synced_path) { synced.push_back(synced_path); });
  File file = File::CreateOrTruncate(path);
  {
    const ScopedFileFault fault(FileOperation::kSync, FaultTarget::EndingWith("/file"), 1, EIO);
    EXPECT_EQ(ErrorOf([&] { file.Sync(); }), Reason(EIO, path));
    file.Sync();
  }
  {
    const ScopedFileFault fault(FileOperation::kSync, FaultTarget::Exactly(dir.Path()), 1, ENOSPC);
    EXPECT_EQ(ErrorOf([&] { SyncDirectory(dir.Path()); }), Reason(ENOSPC, dir.Path()));
    SyncDirectory(dir.Path());
  }
  EXPECT_EQ(synced, (std::vector<std::string>{path, dir.Path()}));
}

TEST_F(FileFaultTest, FaultsArmedTogetherCountOnTheirOwn) {
  const ScopedFileFault first(FileOperation::kOpen, FaultTarget::Exactly(path), 1, EACCES);
  const ScopedFileFault second(FileOperation::kOpen, FaultTarget::Exactly(path), 2, EMFILE);
  EXPECT_EQ(ErrorOf([&] { File::OpenRead(path); }), Reason(EACCES, path));
  EXPECT_EQ(ErrorOf([&] { File::OpenRead(path); }), Reason(EMFILE, path));
  EXPECT_NO_THROW(File::OpenRead(path));
}

}  // namespace
}  // namespace parvenel

#include "platform/replacement_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/file_error.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::ReadFile;
using test_support::SortedNames;
using test_support::TempDir;
using test_support::WriteFile;

namespace fs = std::filesystem;

void WriteAll(ReplacementFile& file, const std::string& content) {
  file.Stream().Write(content.data(), content.size());
}

#ifndef _WIN32
// The permission bits of the open files of this process that have no name.
std::vector<unsigned> ModesOfUnnamedOpenFiles() {
  std::vector<unsigned> modes;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = fs::read_symlink(entry.path(), error).string();
    struct stat info;
    if (target.ends_with(" (deleted)") && ::stat(entry.path().c_str(), &info) == 0) {
      modes.push_back(info.st_mode & 0777);
    }
  }
  return modes;
}
#endif

class ReplacementFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  const std::string path = dir / "out";
};

TEST_F(ReplacementFileTest, TheOldFileStaysUntilCommitAndNothingElseIsEverSeen) {
  WriteFile(path, "old");
  {
    ReplacementFile file(path);
    WriteAll(file, "new");
    EXPECT_EQ(ReadFile(path), "old");
#ifndef _WIN32  // Windows shows the content meanwhile, as a hidden file
    EXPECT_EQ(SortedNames(dir.Path()), std::vector<std::string>{"out"});
#endif
  }
  EXPECT_EQ(ReadFile(path), "old");
  ReplacementFile file(path);
  WriteAll(file, "new");
  file.Commit();
  EXPECT_EQ(ReadFile(path), "new");
  EXPECT_EQ(SortedNames(dir.Path()), std::vector<std::string>{"out"});
}

TEST_F(ReplacementFileTest, TheContentIsSyncedBeforeItTakesTheNameAndTheFolderAfter) {
  WriteFile(path, "old");
  std::vector<std::string> seen;  // each sync, with what the name held then
  const ScopedSyncWatch watch(
      [&](const std::string& synced) { seen.push_back(synced + " " + ReadFile(path)); });
  ReplacementFile file(path);
  WriteAll(file, "new");
  file.Commit();
  EXPECT_EQ(seen, (std::vector<std::string>{path + " old", dir.Path() + " new"}));
}

TEST_F(ReplacementFileTest, TheContentIsNeverMoreReadableThanTheFileItReplaces) {
#ifdef _WIN32
  GTEST_SKIP() << "permission bits are POSIX's; on Windows the content has its folder's rights";
#else
  WriteFile(path, "secret");
  fs::permissions(path, fs::perms(0600));
  ReplacementFile file(path);
  EXPECT_EQ(ModesOfUnnamedOpenFiles(), std::vector<unsigned>{0600});
  WriteAll(file, "new secret");
  file.Commit();
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
#endif
}

TEST_F(ReplacementFileTest, ALinkIsWrittenThroughToItsTarget) {
#ifdef _WIN32
  GTEST_SKIP() << "creating a link needs a privilege on Windows";
#endif
  fs::create_directory(dir / "elsewhere");
  WriteFile(dir / "elsewhere/target", "old");
  fs::create_symlink("elsewhere/target", path);
  ReplacementFile file(path);
  WriteAll(file, "new");
  file.Commit();
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(ReadFile(dir / "elsewhere/target"), "new");
  EXPECT_EQ(SortedNames(dir / "elsewhere"), std::vector<std::string>{"target"});
}

TEST_F(ReplacementFileTest, AFifoOrADeviceIsWrittenInPlace) {
#ifdef _WIN32
  GTEST_SKIP() << "no FIFOs or /dev on Windows; replacement_file_win32_test writes to NUL";
#else
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] {
    std::ifstream in(path, std::ios::binary);
    received.assign(std::istreambuf_iterator<char>(in), {});
  });
  {
    ReplacementFile file(path);
    WriteAll(file, "through the pipe");
    file.Commit();
  }
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(path));

  ReplacementFile null("/dev/null");
  WriteAll(null, "nothing");
  null.Commit();
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
#endif
}

TEST_F(ReplacementFileTest, AFolderOrAMissingFolderRaisesAnErrorNamingThePath) {
  fs::create_directory(path);
  for (const std::string& target : {path, dir / "missing/out"}) {
    try {
      ReplacementFile file(target);
      ADD_FAILURE() << target;
    } catch (const FileError& error) {
      EXPECT_EQ(error.Path(), target);
    }
  }
}

}  // namespace
}  // namespace parvenel

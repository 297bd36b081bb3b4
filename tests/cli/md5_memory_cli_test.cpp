// The peak resident size of md5 and md5 --check, which must not grow with the files or the list:
// 16 MiB at most for any of them on one, two and every core, 8 MiB for one large file.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "page_cache.h"
#include "run_cli_posix.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::TempDir;

constexpr int64_t kMiB = 1024 * 1024;
// /usr/bin/time forks the command from a process of its own, whose few pages are all that the
// command's peak can inherit; a child spawned from the test itself would inherit the test's.
constexpr char kTime[] = "/usr/bin/time";

// The command line's peak resident size in KiB for `arguments`, run in `dir` on `cores` cores.
int64_t PeakKib(const std::vector<std::string>& arguments, const TempDir& dir, int cores) {
  const test_support::ScopedCores pinned(cores);
  std::vector<std::string> timed = {"-f", "%M", "-o", dir / "peak", PARVENEL_CLI_PATH};
  timed.insert(timed.end(), arguments.begin(), arguments.end());
  const test_support::CommandResult result = test_support::RunCommand(kTime, timed, {dir.Path()});
  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  return std::stoll(test_support::ReadFile(dir / "peak"));
}

class Md5Memory : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
#ifdef PARVENEL_SANITIZE
    GTEST_SKIP() << "runs in the normal build: under the sanitizers the command line's peak is "
                    "mostly their shadow memory and the quarantine of what it freed";
#endif
    if (::access(kTime, X_OK) != 0) GTEST_SKIP() << "needs " << kTime << " (Debian's time)";
  }

  TempDir dir_;
};

TEST_P(Md5Memory, ManySmallFilesAndALongListOfThem) {
  std::vector<std::string> arguments = {"md5"};
  std::string list;
  for (int i = 0; i < 20000; ++i) {
    const std::string name = "f" + std::to_string(i);
    const std::string bytes = test_support::RandomBytes(1 + i * 7919 % 8192, i);
    test_support::WriteFile(dir_ / name, bytes);
    arguments.push_back(name);
    list += test_support::ReferenceMd5HexOfBytes(bytes) + "  " + name + "\n";
  }
  std::string longList;
  for (int i = 0; i < 10; ++i) longList += list;
  test_support::WriteFile(dir_ / "list.md5", longList);
  EXPECT_LE(PeakKib(arguments, dir_, GetParam()), 16 * 1024);
  EXPECT_LE(PeakKib({"md5", "--check", "--status", "list.md5"}, dir_, GetParam()), 16 * 1024);
}

// Names of nearly the longest path a system opens, thousands of which in flight would cost tens of
// MiB: a few thousand of them waiting held by the number of files alone.
TEST_P(Md5Memory, AListOfLongNames) {
  std::string name;
  for (int i = 0; i < 14; ++i) name += std::string(250, static_cast<char>('a' + i)) + "/";
  test_support::CreateDirectories(dir_ / name);
  name += "file";
  test_support::WriteFile(dir_ / name, "long");
  const std::string line = test_support::ReferenceMd5HexOfBytes("long") + "  " + name + "\n";
  std::string list;
  for (int i = 0; i < 10000; ++i) list += line;
  test_support::WriteFile(dir_ / "long.md5", list);
  EXPECT_LE(PeakKib({"md5", "--check", "long.md5"}, dir_, GetParam()), 16 * 1024);
}

// Large files fill every lane's buffer, and those on the disk alone the devices' chunks.
TEST_P(Md5Memory, ManyLargeFilesInMemoryAndOnTheDisk) {
  std::vector<std::string> arguments = {"md5"};
  for (int i = 0; i < 80; ++i) {
    const std::string name = "large" + std::to_string(i);
    test_support::WriteFile(dir_ / name, test_support::RandomBytes(2 * kMiB, i));
    if (i % 2 == 0 && !test_support::OnTmpfs(dir_.Path())) {
      test_support::DropFromPageCache(dir_ / name);
    }
    arguments.push_back(name);
  }
  EXPECT_LE(PeakKib(arguments, dir_, GetParam()), 16 * 1024);
}

TEST_P(Md5Memory, OneLargeFileInMemoryOrOnTheDisk) {
  test_support::WriteFile(dir_ / "large", test_support::RandomBytes(256 * kMiB, 1));
  EXPECT_LE(PeakKib({"md5", "large"}, dir_, GetParam()), 8 * 1024);
  if (test_support::OnTmpfs(dir_.Path())) return;
  test_support::DropFromPageCache(dir_ / "large");
  EXPECT_LE(PeakKib({"md5", "large"}, dir_, GetParam()), 8 * 1024) << "on the disk alone";
}

INSTANTIATE_TEST_SUITE_P(Cores, Md5Memory, ::testing::Values(1, 2, CPU_SETSIZE),
                         [](const auto& info) {
                           return info.param == CPU_SETSIZE ? std::string("every_core")
                                                            : std::to_string(info.param) + "_cores";
                         });

}  // namespace
}  // namespace parvenel

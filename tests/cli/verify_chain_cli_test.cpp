#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/path_text.h"
#include "run_cli.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::CommandResult;
using test_support::ReadFile;
using test_support::RunCli;
using test_support::RunCommand;
using test_support::WriteFile;

#ifdef _WIN32
// Windows allows no newline in a name.
constexpr char kCarryFolder[] = "to carry";
constexpr char kCarryFolderInList[] = "to carry";
#else
// A destination whose name md5sum escapes in the list.
constexpr char kCarryFolder[] = "to\ncarry";
constexpr char kCarryFolderInList[] = "\\to\\ncarry";
#endif

// Split with a list of sums, check the list where it was made, join against it at the far end.
class VerifyChain : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_ / kCarryFolder);
    std::filesystem::create_directory(dir_ / "far end");
    WriteFile(dir_ / "big source.bin", source_);
    const CommandResult split = RunCli({"split", "--size", "1MB", "--sums", dir_ / "sums.md5",
                                        dir_ / "big source.bin", dir_ / kCarryFolder});
    ASSERT_EQ(split.ExitStatus, 0) << split.Err;
    pieces_ = split.Out.substr(split.Out.find('\n') + 1);
    pieces_ = pieces_.substr(0, pieces_.find("\n文件分割成功"));
  }

  CommandResult Check() const { return RunCli({"md5", "--check", "sums.md5"}, {dir_.Path()}); }

  CommandResult JoinAtTheFarEnd() const {
    return RunCli({"join", "--output", dir_ / "far end/big source.bin", "--expect",
                   "@" + (dir_ / "sums.md5"), pieces_});
  }

  test_support::TempDir dir_;
  const std::string source_ = test_support::RandomBytes(3 * 1024 * 1024 + 17, 12);
  std::string pieces_;  // the result folder of the split
};

TEST_F(VerifyChain, TheJoinedFileIsTheSource) {
  const std::string resultFolder = kCarryFolderInList + ("/" + FileNameOf(pieces_));
  const CommandResult check = Check();
  EXPECT_EQ(check.ExitStatus, 0) << check.Err;
  EXPECT_EQ(check.Out, resultFolder + "/Part01: OK\n" + resultFolder + "/Part02: OK\n" +
                           resultFolder + "/Part03: OK\n" + resultFolder +
                           "/Part04: OK\nbig source.bin: OK\n");
#ifndef _WIN32
  // md5sum reads the list alike.
  EXPECT_EQ(RunCommand("/usr/bin/md5sum", {"-c", "--strict", "sums.md5"}, {dir_.Path()}).Out,
            check.Out);
#endif

  const CommandResult join = JoinAtTheFarEnd();

  EXPECT_EQ(join.ExitStatus, 0) << join.Err;
  EXPECT_TRUE(ReadFile(dir_ / "far end/big source.bin") == source_);
#ifndef _WIN32
  EXPECT_EQ(RunCommand("/usr/bin/cmp", {dir_ / "big source.bin", dir_ / "far end/big source.bin"})
                .ExitStatus,
            0);
#endif
}

TEST_F(VerifyChain, ADamagedPieceIsFoundAndJoinsNothing) {
  ASSERT_EQ(JoinAtTheFarEnd().ExitStatus, 0);
  std::string piece = ReadFile(pieces_ + "/Part03");
  piece[piece.size() / 2] ^= 0x20;
  WriteFile(pieces_ + "/Part03", piece);

  const CommandResult check = Check();
  EXPECT_EQ(check.ExitStatus, 1);
  EXPECT_NE(check.Out.find("/Part03: FAILED\n"), std::string::npos) << check.Out;
  EXPECT_EQ(check.Err, "parvenel-cli: WARNING: 1 computed checksum did NOT match\n");

  const CommandResult join = JoinAtTheFarEnd();
  EXPECT_EQ(join.ExitStatus, 1);
  EXPECT_NE(join.Err.find("的MD5校验值不符:应为" + test_support::ReferenceMd5HexOfBytes(source_)),
            std::string::npos)
      << join.Err;
  // The good copy joined before stays.
  EXPECT_TRUE(ReadFile(dir_ / "far end/big source.bin") == source_);
}

}  // namespace
}  // namespace parvenel

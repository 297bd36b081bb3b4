#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/files.h"
#include "platform/path_text.h"
#include "run_cli.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::CommandResult;
using test_support::CreateDirectories;
using test_support::ReadFile;
using test_support::RunCli;
using test_support::RunCommand;
using test_support::SortedNames;
using test_support::TempDir;
using test_support::WriteFile;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

class SplitCliTest : public ::testing::Test {
 protected:
  SplitCliTest() {
    WriteFile(dir / "source", source);
    CreateDirectories(dir / "dest");
  }

  TempDir dir;
  const std::string source = test_support::RandomBytes(300000, 5);
};

TEST_F(SplitCliTest, PrintsPlanFolderAndMessageAndCatRejoinsThePieces) {
  const struct {
    std::vector<std::string> mode;
    std::string info;
    size_t pieceCount;
    std::string lastPiece;
  } cases[] = {
      {{"--size", "64KB"}, "每份文件大小:64KB,分割为:5份", 5, "Part05"},
      {{"--count", "3"}, "每份文件大小:97.66KB,分割为:3份", 3, "Part03"},
      {{"--size", "1"}, "每份文件大小:1MB,分割为:1份", 1, "Part01"},
      {{"--size", "2000Byte"}, "每份文件大小:2000Byte,分割为:150份", 150, "Part150"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.info);
    std::vector<std::string> arguments = {"split"};
    arguments.insert(arguments.end(), c.mode.begin(), c.mode.end());
    arguments.insert(arguments.end(), {dir / "source", dir / "dest"});
    const CommandResult result = RunCli(arguments);
    EXPECT_EQ(result.ExitStatus, 0);
    EXPECT_EQ(result.Err, "");
    const std::vector<std::string> lines = Lines(result.Out);
    ASSERT_EQ(lines.size(), 3u) << result.Out;
    EXPECT_EQ(lines[0], c.info);
    const std::string folder = lines[1];
    const std::string resultPrefix = WithTrailingSeparator(dir / "dest") + "result";
    EXPECT_EQ(folder.substr(0, resultPrefix.size()), resultPrefix);
    EXPECT_EQ(lines[2], "文件分割成功");
    const std::vector<std::string> pieces = SortedNames(folder);
    EXPECT_EQ(pieces.size(), c.pieceCount);
    EXPECT_EQ(pieces.back(), c.lastPiece);

#ifdef _WIN32  // no cat: the pieces' bytes one after the other
    std::string joined;
    for (const std::string& piece : pieces)
      joined += ReadFile(WithTrailingSeparator(folder) + piece);
    EXPECT_TRUE(joined == source);
#else
    const CommandResult joined =
        RunCommand("/bin/sh", {"-c", "cat \"$0\"/Part* > \"$1\"", folder, dir / "joined"});
    ASSERT_EQ(joined.ExitStatus, 0) << joined.Err;
    EXPECT_TRUE(ReadFile(dir / "joined") == source);
#endif
  }
}

TEST_F(SplitCliTest, WrongUsageExitsWithTwoAndCreatesNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {"split", dir / "source", dir / "dest"},
      {"split", "--size", "2", "--count", "3", dir / "source", dir / "dest"},
      {"split", "--size", "0", dir / "source", dir / "dest"},
      {"split", "--size", "1000000", dir / "source", dir / "dest"},
      {"split", "--size", "2GB", dir / "source", dir / "dest"},
      {"split", "--size", "2kb", dir / "source", dir / "dest"},
      {"split", "--count", "0", dir / "source", dir / "dest"},
      {"split", "--count", "1001", dir / "source", dir / "dest"},
      {"split", "--count", "3", dir / "source"},
  };
  for (const auto& arguments : cases) {
    const CommandResult result = RunCli(arguments);
    EXPECT_EQ(result.ExitStatus, 2) << arguments[2] << " " << arguments[3];
    EXPECT_NE(result.Err, "");
  }
  EXPECT_TRUE(SortedNames(dir / "dest").empty());
}

TEST_F(SplitCliTest, ErrorsGoToStandardErrorWithExitStatusOne) {
  const struct {
    std::string source, destination, error, out;
  } cases[] = {
      {dir / "missing", dir / "dest", "parvenel-cli: 待分割文件不存在\n", ""},
      {dir / "source", dir / "missing", "parvenel-cli: 目标路径不存在\n", ""},
#ifndef _WIN32
      // The kernel refuses new folders in /proc: a file error from the start request, after the
      // plan it could not carry out.
      {dir / "source", "/proc", "parvenel-cli: No such file or directory: /proc/result",
       "每份文件大小:146.48KB,分割为:2份\n"},
#endif
  };
  for (const auto& c : cases) {
    const CommandResult result = RunCli({"split", "--count", "2", c.source, c.destination});
    EXPECT_EQ(result.ExitStatus, 1) << c.error;
    EXPECT_EQ(result.Out, c.out);
    EXPECT_EQ(result.Err.substr(0, c.error.size()), c.error);
  }
  EXPECT_TRUE(SortedNames(dir / "dest").empty());
}

TEST_F(SplitCliTest, SumsListsThePiecesFromTheListsFolderAndThenTheSource) {
  const struct {
    std::string list;
    std::string toDest;  // the way from the list's folder to the destination
  } cases[] = {
      {dir / "sums.md5", "dest/"},
      {dir / "dest/sums.md5", ""},
      {dir / "lists/for the trip/sums.md5", "../../dest/"},
  };
  CreateDirectories(dir / "lists/for the trip");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    const CommandResult result =
        RunCli({"split", "--size", "100KB", "--sums", c.list, dir / "source", dir / "dest"});
    ASSERT_EQ(result.ExitStatus, 0) << result.Err;
    const std::string folder = Lines(result.Out)[1];
    const std::string resultFolder = FileNameOf(folder);

    std::string expected;
    for (const std::string& piece : SortedNames(folder)) {
      expected += test_support::ReferenceMd5HexOf(folder + "/" + piece) + "  " + c.toDest +
                  resultFolder + "/" + piece + "\n";
    }
    expected += test_support::ReferenceMd5HexOf(dir / "source") + "  source\n";
    EXPECT_EQ(ReadFile(c.list), expected);
  }
#ifndef _WIN32
  // Where the source lies beside the list, md5sum checks every line of it.
  const CommandResult check =
      RunCommand("/usr/bin/md5sum", {"-c", "--strict", "sums.md5"}, {dir.Path()});
  EXPECT_EQ(check.ExitStatus, 0) << check.Out << check.Err;
#endif
}

TEST_F(SplitCliTest, ASplitThatDoesNotCompleteLeavesTheListAsItWas) {
  const std::string list = dir / "sums.md5";
  const struct {
    std::string source, destination, error;
  } cases[] = {
      {dir / "missing", dir / "dest", "parvenel-cli: 待分割文件不存在\n"},
      {dir / "source", dir / "missing", "parvenel-cli: 目标路径不存在\n"},
#ifndef _WIN32
      {dir / "source", "/proc", "parvenel-cli: No such file or directory: /proc/result"},
#endif
  };
  for (const bool earlierList : {false, true}) {
    if (earlierList) WriteFile(list, "an earlier list\n");
    for (const auto& c : cases) {
      SCOPED_TRACE(c.error);
      const CommandResult result =
          RunCli({"split", "--count", "2", "--sums", list, c.source, c.destination});
      EXPECT_EQ(result.ExitStatus, 1);
      EXPECT_EQ(result.Err.substr(0, c.error.size()), c.error);
      EXPECT_EQ(SortedNames(dir.Path()),
                (earlierList ? std::vector<std::string>{"dest", "source", "sums.md5"}
                             : std::vector<std::string>{"dest", "source"}));
    }
  }
  EXPECT_EQ(ReadFile(list), "an earlier list\n");
}

TEST_F(SplitCliTest, AListThatCannotBeWrittenStopsTheSplitBeforeItStarts) {
  // The system's reason for the missing folder comes first; the message ends in the list's path.
  const struct {
    std::string list, errorEnd;
  } cases[] = {
      {dir / "missing/sums.md5", ": " + (dir / "missing/sums.md5") + "\n"},
      {dir / "source", "校验值列表不能是待分割文件\n"},
  };
  for (const auto& c : cases) {
    const CommandResult result =
        RunCli({"split", "--count", "2", "--sums", c.list, dir / "source", dir / "dest"});
    EXPECT_EQ(result.ExitStatus, 1);
    EXPECT_EQ(result.Out, "");
    EXPECT_TRUE(result.Err.starts_with("parvenel-cli: ")) << result.Err;
    EXPECT_TRUE(result.Err.ends_with(c.errorEnd)) << result.Err;
  }
  EXPECT_TRUE(SortedNames(dir / "dest").empty());
  EXPECT_TRUE(ReadFile(dir / "source") == source);
}

}  // namespace
}  // namespace parvenel

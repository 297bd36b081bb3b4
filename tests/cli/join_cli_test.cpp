#include <gtest/gtest.h>

#include <filesystem>

#include "run_cli.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::CommandResult;
using test_support::ReadFile;
using test_support::RunCli;
using test_support::RunCommand;
using test_support::TempDir;
using test_support::WriteFile;

class JoinCli : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(folder_);
    // Written last to first, so that only sorting puts them in order.
    for (int i = kPieces; i >= 1; --i) {
      pieces_[i - 1] = test_support::RandomBytes(1000 + 37 * i, i);
      WriteFile(Piece(i), pieces_[i - 1]);
    }
  }

  std::string Piece(int number) const {
    return folder_ + (number < 10 ? "/Part0" : "/Part") + std::to_string(number);
  }

  std::string Ascending() const {
    std::string all;
    for (const std::string& piece : pieces_) all += piece;
    return all;
  }

  static constexpr int kPieces = 10;
  TempDir dir_;
  const std::string folder_ = dir_ / "pieces";
  const std::string output_ = dir_ / "joined";
  std::string pieces_[kPieces];
};

TEST_F(JoinCli, JoinsAFoldersPiecesInAscendingOrder) {
  const std::string source = dir_ / "source";
  WriteFile(source, Ascending());

  const CommandResult result = RunCli({"join", "--output", output_, folder_});

  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  EXPECT_EQ(result.Out, "文件组合成功\n");
  EXPECT_EQ(ReadFile(output_), ReadFile(source));
  EXPECT_EQ(test_support::ReferenceMd5HexOf(output_), test_support::ReferenceMd5HexOf(source));
}

TEST_F(JoinCli, OrderDescendingReversesThePieces) {
  const CommandResult result = RunCli({"join", "--output", output_, "--order", "desc", folder_});

  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  std::string descending;
  for (int i = kPieces; i >= 1; --i) descending += pieces_[i - 1];
  EXPECT_EQ(ReadFile(output_), descending);
}

TEST_F(JoinCli, PiecesAreJoinedAsGivenFromAnyFolder) {
  WriteFile(dir_ / "extra", "from another folder");

  const CommandResult result =
      RunCli({"join", "--output", output_, "--pieces", Piece(3), dir_ / "extra", Piece(1)});

  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  EXPECT_EQ(ReadFile(output_), pieces_[2] + "from another folder" + pieces_[0]);
}

struct FailureCase {
  const char* label;
  std::vector<std::string> arguments;  // "{dir}" stands for the test's folder, "{out}" the output
  int exitStatus;
  const char* error;  // what standard error says, after the program's name, for exit status 1
};

void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.label; }

class JoinCliFailure : public JoinCli, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(JoinCliFailure, ExitsWithTheStatusAndWritesNothing) {
  std::vector<std::string> arguments = {"join"};
  for (const std::string& argument : GetParam().arguments) {
    if (argument == "{out}") {
      arguments.push_back(output_);
    } else if (argument.starts_with("{dir}")) {
      arguments.push_back(dir_.Path() + argument.substr(5));
    } else {
      arguments.push_back(argument);
    }
  }

  const CommandResult result = RunCli(arguments);

  EXPECT_EQ(result.ExitStatus, GetParam().exitStatus) << result.Err;
  if (GetParam().exitStatus == 1) {
    const std::string error = "parvenel-cli: " + std::string(GetParam().error) + "\n";
    // "{reason}" stands for the system's own text, which differs between systems.
    if (const size_t reason = error.find("{reason}"); reason != std::string::npos) {
      EXPECT_TRUE(result.Err.starts_with(error.substr(0, reason))) << result.Err;
      EXPECT_TRUE(result.Err.ends_with(error.substr(reason + 8))) << result.Err;
    } else {
      EXPECT_EQ(result.Err, error);
    }
  }
  // Nothing at all beside the pieces: no output, no temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Join, JoinCliFailure,
    ::testing::Values(
        FailureCase{"NoOutput", {"{dir}/pieces"}, 2, ""},
        FailureCase{"NoSource", {"--output", "{out}"}, 2, ""},
        FailureCase{"FolderAndPieces",
                    {"--output", "{out}", "{dir}/pieces", "--pieces", "{dir}/pieces/Part01"},
                    2,
                    ""},
        FailureCase{"UnknownOrder", {"--output", "{out}", "--order", "up", "{dir}/pieces"}, 2, ""},
        FailureCase{
            "ExpectNoDigest", {"--output", "{out}", "--expect", "abc", "{dir}/pieces"}, 2, ""},
        FailureCase{"ExpectMissingList",
                    {"--output", "{out}", "--expect", "@missing.md5", "{dir}/pieces"},
                    1,
                    "{reason}: missing.md5"},
        FailureCase{"MissingPiece",
                    {"--output", "{out}", "--pieces", "{dir}/pieces/Part01", "Part99"},
                    1,
                    "Part99文件不存在"},
        FailureCase{"OutputIsAPiece",
                    {"--output", "{dir}/pieces/./Part02", "{dir}/pieces"},
                    1,
                    "输出文件不能是待合成的文件"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(JoinCli, AFolderWithoutFilesIsAnError) {
  std::filesystem::create_directory(dir_ / "empty");

  const CommandResult result = RunCli({"join", "--output", output_, dir_ / "empty"});

  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_EQ(result.Err, "parvenel-cli: " + (dir_ / "empty") + "中没有可合成的文件\n");
  EXPECT_FALSE(std::filesystem::exists(output_));
}

TEST_F(JoinCli, TheExpectedDigestPutsTheOutputInPlace) {
  const std::string digest = test_support::ReferenceMd5HexOfBytes(Ascending());
  std::string upperCase = digest;
  for (char& c : upperCase) c = static_cast<char>(std::toupper(c));
  const std::string list = dir_ / "sums.md5";
  WriteFile(list, "0123456789abcdef0123456789abcdef  pieces/Part01\n" + digest + "  joined\n");

  for (const std::string& expect : {digest, upperCase, "@" + list}) {
    SCOPED_TRACE(expect);
    std::filesystem::remove(output_);
    const CommandResult result = RunCli({"join", "--output", output_, "--expect", expect, folder_});
    EXPECT_EQ(result.ExitStatus, 0) << result.Err;
    EXPECT_EQ(result.Out, "文件组合成功\n");
    EXPECT_EQ(ReadFile(output_), Ascending());
  }
}

TEST_F(JoinCli, AnotherDigestLeavesAnEarlierOutputUntouched) {
  WriteFile(output_, "earlier output");
  const std::string wrong = "0123456789abcdef0123456789abcdef";

  const CommandResult result = RunCli({"join", "--output", output_, "--expect", wrong, folder_});

  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err, "parvenel-cli: " + output_ + "的MD5校验值不符:应为" + wrong + ",实为" +
                            test_support::ReferenceMd5HexOfBytes(Ascending()) + "\n");
  EXPECT_EQ(ReadFile(output_), "earlier output");
  EXPECT_EQ(test_support::SortedNames(dir_.Path()), (std::vector<std::string>{"joined", "pieces"}));
}

TEST_F(JoinCli, AListWithoutTheOutputsNameJoinsNothing) {
  const std::string list = dir_ / "sums.md5";
  WriteFile(list, test_support::ReferenceMd5HexOfBytes(Ascending()) + "  other name\n");

  const CommandResult result =
      RunCli({"join", "--output", output_, "--expect", "@" + list, folder_});

  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_EQ(result.Err, "parvenel-cli: " + list + "中没有joined的MD5校验值\n");
  EXPECT_FALSE(std::filesystem::exists(output_));
}

}  // namespace
}  // namespace parvenel

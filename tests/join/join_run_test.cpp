#include "join/join_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "join/piece_list.h"
#include "md5/md5.h"
#include "platform/file_error.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/path_text.h"
#include "recording_run_host.h"
#include "run/run_step.h"
#include "split/split_start.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::ReadFile;
using test_support::RecordingRunHost;
using test_support::WriteFile;

using Names = std::vector<std::string>;

class JoinRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(folder_);
    // Records the pump among the other calls, so the order of a run's steps shows.
    host_.OnPump = [this](int) { host_.Events.push_back("pump"); };
  }

  // Cuts `content` into pieces of `pieceSize` bytes named "Part01", "Part02"... in the pieces
  // folder, written last to first so that the folder's order is not the pieces' order.
  Names CutIntoPieces(const std::string& content, size_t pieceSize) {
    const size_t count = (content.size() + pieceSize - 1) / pieceSize;
    Names names;
    for (size_t i = count; i-- > 0;) {
      char name[32];
      std::snprintf(name, sizeof name, "Part%02zu", i + 1);
      WriteFile(folder_ + "/" + name, content.substr(i * pieceSize, pieceSize));
      names.insert(names.begin(), name);
    }
    return names;
  }

  // Every name in the test's folder, hidden ones too: a left-over temporary file shows here.
  Names Entries() const {
    Names names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  void Join(const Names& names) { StartJoinInFolder(names, folder_, output_, state_, host_); }

  void ExpectOnlyMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
    ASSERT_EQ(host_.Messages.size(), 1u);
    EXPECT_EQ(host_.Messages[0].Text, text);
    EXPECT_EQ(host_.Messages[0].Caption, caption);
    EXPECT_EQ(host_.Messages[0].Icon, icon);
  }

  // After any run: the gauge is hidden and the start control enabled again.
  void ExpectRunOver() {
    EXPECT_FALSE(host_.ProgressVisible);
    EXPECT_TRUE(host_.StartEnabled);
  }

  test_support::TempDir dir_;
  const std::string folder_ = dir_ / "pieces";
  const std::string output_ = dir_ / "joined";
  RecordingRunHost host_;
  JoinState state_;
};

TEST_F(JoinRun, ASplitsPiecesSortedAscendingReproduceItsSource) {
  // Pieces larger than one copy step, and a short last one.
  const std::string source = test_support::RandomBytes(2 * kStepBytes + 3 * 1024 * 1024 + 5, 7);
  WriteFile(dir_ / "source", source);
  SplitOptions options;
  options.SourcePath = dir_ / "source";
  options.DestinationPath = dir_.Path();
  options.SizeValue = 5;
  SplitState split;
  RecordingRunHost splitHost;
  ASSERT_EQ(StartSplit(options, split, splitHost), SplitOutcome::kCompleted);
  PieceList list;
  ListFolderFiles(split.ResultDir, list);
  SortAscending(list);
  ASSERT_EQ(list.Names.size(), 3u);
  state_.StopJoin = true;  // left over from an earlier join

  StartJoinInFolder(list.Names, split.ResultDir, output_, state_, host_);

  EXPECT_EQ(ReadFile(output_), source);
  EXPECT_EQ(host_.BytesDone, static_cast<int64_t>(source.size()));
  EXPECT_EQ(host_.Events,
            (Names{"disable", "maximum 3", "position 0", "show", "clear status",
                   // The two 5 MiB pieces take two steps each, with a pump between them.
                   "pump", "step", "pump", "pump", "step", "pump", "step", "pump", "hide",
                   "message 文件组合成功", "enable"}));
  ExpectOnlyMessage("文件组合成功", "提示信息", MessageIcon::kInformation);
  EXPECT_EQ(Entries(),
            (Names{"joined", "pieces", FileNameOf(FolderOf(split.ResultDir)), "source"}));
}

TEST_F(JoinRun, AMissingPieceLeavesAnEarlierOutputUntouched) {
  const Names names = CutIntoPieces("aaabbbccc", 3);
  WriteFile(output_, "earlier output");
  DeleteFile(folder_ + "/Part02");

  Join(names);

  ExpectOnlyMessage("Part02文件不存在", "错误提示", MessageIcon::kError);
  EXPECT_EQ(host_.Pumps, 1);
  EXPECT_EQ(ReadFile(output_), "earlier output");
  EXPECT_EQ(Entries(), (Names{"joined", "pieces"}));
  ExpectRunOver();
}

class JoinStop : public JoinRun, public ::testing::WithParamInterface<int> {};

TEST_P(JoinStop, EndsAfterTheFileInProgressAndWritesNothing) {
  const Names names = CutIntoPieces("aaabbbccc", 3);
  host_.OnPump = [this](int pump) {
    if (pump == GetParam()) RequestJoinStop(state_);
  };

  Join(names);

  EXPECT_EQ(host_.Pumps, GetParam());
  ExpectOnlyMessage("文件组合已停止", "提示信息", MessageIcon::kInformation);
  EXPECT_EQ(Entries(), (Names{"pieces"}));
  ExpectRunOver();
}

// Also on the last file: the user asked for no output.
INSTANTIATE_TEST_SUITE_P(AfterFile, JoinStop, ::testing::Values(1, 3));

TEST_F(JoinRun, RefusesAnOutputThatIsOneOfThePieces) {
#ifdef _WIN32
  GTEST_SKIP() << "creating a link needs a privilege on Windows; "
                  "RefusesAPieceSpelledInWindowsWays is Windows' case";
#endif
  const Names names = CutIntoPieces("aaabbbccc", 3);
  std::filesystem::create_symlink(folder_ + "/Part02", dir_ / "link");
  for (const std::string& output : {folder_ + "/Part02", folder_ + "/./Part02",
                                    dir_.Path() + "//pieces/Part02", dir_ / "link"}) {
    host_ = {};
    StartJoinInFolder(names, folder_, output, state_, host_);
    ExpectOnlyMessage("输出文件不能是待合成的文件", "错误提示", MessageIcon::kError);
    EXPECT_EQ(host_.Events, (Names{"disable", "message 输出文件不能是待合成的文件", "enable"}));
    EXPECT_EQ(ReadFile(folder_ + "/Part02"), "bbb");
    EXPECT_EQ(Entries(), (Names{"link", "pieces"}));
  }
}

#ifdef _WIN32
TEST_F(JoinRun, RefusesAPieceSpelledInWindowsWays) {
  const Names names = CutIntoPieces("aaabbbccc", 3);
  for (const std::string& output : {dir_.Path() + "\\pieces\\Part02",
                                    dir_.Path() + "/PIECES/part02", folder_ + "\\.\\Part02"}) {
    host_ = {};
    StartJoinInFolder(names, folder_, output, state_, host_);
    ExpectOnlyMessage("输出文件不能是待合成的文件", "错误提示", MessageIcon::kError);
    EXPECT_EQ(ReadFile(folder_ + "/Part02"), "bbb");
    EXPECT_EQ(Entries(), (Names{"pieces"}));
  }
}
#endif

TEST_F(JoinRun, AnEmptyPieceAppendsNothingButCounts) {
  WriteFile(folder_ + "/a", "xy");
  WriteFile(folder_ + "/b", "");
  WriteFile(folder_ + "/c", "z");

  Join({"a", "b", "c"});

  EXPECT_EQ(ReadFile(output_), "xyz");
  EXPECT_EQ(std::count(host_.Events.begin(), host_.Events.end(), "step"), 3);
  EXPECT_EQ(host_.ProgressPosition, 3);
}

TEST_F(JoinRun, TheFolderIsTakenAsGivenAndMayEndInTheSeparator) {
  const Names names = CutIntoPieces("aaabbbccc", 3);
  for (const std::string& folder : {folder_, folder_ + "/", folder_ + "//"}) {
    DeleteFile(output_);
    StartJoinInFolder(names, folder, output_, state_, host_);
    EXPECT_EQ(ReadFile(output_), "aaabbbccc") << folder;
  }
  host_.Messages.clear();
  EXPECT_EQ(StartJoinInFolder(names, " " + folder_, output_, state_, host_),
            JoinOutcome::kMissingPiece);
  ExpectOnlyMessage("Part01文件不存在", "错误提示", MessageIcon::kError);
}

TEST_F(JoinRun, TakesTheListAndTheFolderAsTheyWereAtTheStart) {
  Names names = CutIntoPieces("aaabbbccc", 3);
  std::string folderText = folder_;
  host_.OnPump = [&](int) {
    names = {"Part03"};
    folderText = dir_ / "elsewhere";
  };

  StartJoinInFolder(names, folderText, output_, state_, host_);

  EXPECT_EQ(ReadFile(output_), "aaabbbccc");
}

TEST_F(JoinRun, AStopInsideAPieceEndsTheRunAtOnce) {
  const std::string content = test_support::RandomBytes(3 * kStepBytes, 5);
  const Names names = CutIntoPieces(content, content.size());
  WriteFile(output_, "earlier output");
  host_.OnPump = [&](int) { RequestJoinStop(state_); };

  EXPECT_EQ(StartJoinInFolder(names, folder_, output_, state_, host_), JoinOutcome::kStopped);

  EXPECT_EQ(host_.BytesDone, kStepBytes);
  EXPECT_EQ(ReadFile(output_), "earlier output");
  ExpectOnlyMessage("文件组合已停止", "提示信息", MessageIcon::kInformation);
}

TEST_F(JoinRun, AppendsAPieceToItsEndEvenPastTheSizeItReports) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no files like those of /proc, which report no size";
#endif
  const std::string piece = "/proc/self/cmdline";
  ASSERT_EQ(std::filesystem::file_size(piece), 0u) << "this kernel reports sizes in /proc";
  EXPECT_EQ(StartJoin({{"cmdline", piece}}, output_, state_, host_), JoinOutcome::kJoined);
  EXPECT_EQ(ReadFile(output_), ReadFile(piece));
  EXPECT_FALSE(ReadFile(output_).empty());
  EXPECT_EQ(StartJoin({{"cmdline", piece}}, output_, state_, host_, Md5OfText(ReadFile(piece))),
            JoinOutcome::kJoined);
}

TEST_F(JoinRun, TheExpectedDigestPutsTheOutputInPlace) {
  const std::string content = test_support::RandomBytes(2 * kStepBytes + 5, 8);
  const Names names = CutIntoPieces(content, static_cast<size_t>(kStepBytes) + 1);
  WriteFile(output_, "earlier output");

  EXPECT_EQ(StartJoin(PiecesInFolder(folder_, names), output_, state_, host_, Md5OfText(content)),
            JoinOutcome::kJoined);

  EXPECT_TRUE(ReadFile(output_) == content);
  ExpectOnlyMessage("文件组合成功", "提示信息", MessageIcon::kInformation);
  EXPECT_EQ(Entries(), (Names{"joined", "pieces"}));
}

TEST_F(JoinRun, AnotherDigestLeavesAnEarlierOutputUntouched) {
  const Names names = CutIntoPieces("aaabbbccc", 3);
  WriteFile(output_, "earlier output");
  const Md5Digest expected = Md5OfText("aaabbbccd");

  EXPECT_EQ(StartJoin(PiecesInFolder(folder_, names), output_, state_, host_, expected),
            JoinOutcome::kMismatch);

  ExpectOnlyMessage(
      output_ + "的MD5校验值不符:应为" + Md5Hex(expected) + ",实为" + Md5HexOfText("aaabbbccc"),
      "错误提示", MessageIcon::kError);
  EXPECT_EQ(ReadFile(output_), "earlier output");
  EXPECT_EQ(Entries(), (Names{"joined", "pieces"}));
  ExpectRunOver();
}

TEST_F(JoinRun, AnEmptyListDoesNothing) {
  Join({});
  EXPECT_TRUE(host_.Events.empty());
  EXPECT_EQ(Entries(), (Names{"pieces"}));
}

TEST_F(JoinRun, AReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
#ifdef _WIN32
  GTEST_SKIP() << "permission bits and the umask are POSIX's; replacement_file_win32_test keeps "
                  "the attributes";
#else
  const Names names = CutIntoPieces("aaabbbccc", 3);
  const mode_t umask = ::umask(027);
  Join(names);
  EXPECT_EQ(std::filesystem::status(output_).permissions(), std::filesystem::perms(0640));

  std::filesystem::permissions(output_, std::filesystem::perms(0604));
  Join(names);
  ::umask(umask);
  EXPECT_EQ(std::filesystem::status(output_).permissions(), std::filesystem::perms(0604));
  EXPECT_EQ(ReadFile(output_), "aaabbbccc");
#endif
}

struct FailureCase {
  const char* label;
  std::optional<FileOperation> fault;
  const char* file;  // the fault's target: the end of a path
  int nth;
  const char* output;  // inside the test's folder
};

void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.label; }

class JoinFailure : public JoinRun, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(JoinFailure, RaisesTheErrorAndLeavesNothingBehind) {
  // Part02 takes three steps, so its second read lies in its middle.
  const std::string content = test_support::RandomBytes(2 * kStepBytes + 3 * 1024 * 1024, 3);
  const Names names = CutIntoPieces(content, static_cast<size_t>(kStepBytes) * 3 / 2);
  std::filesystem::create_directory(dir_ / "folder");
  const std::string output = dir_ / GetParam().output;
  // Through the kernel's copy, and through the buffer that digests the joined bytes.
  const std::optional<Md5Digest> kinds[] = {std::nullopt, Md5OfText(content)};
  for (const std::optional<Md5Digest>& expected : kinds) {
    SCOPED_TRACE(expected ? "digested" : "copied in the kernel");
    WriteFile(output_, "earlier output");
    host_ = {};
    std::optional<ScopedFileFault> fault;
    if (GetParam().fault) {
      fault.emplace(*GetParam().fault, FaultTarget::EndingWith(GetParam().file), GetParam().nth);
    }

    try {
      StartJoin(PiecesInFolder(folder_, names), output, state_, host_, expected);
      ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
      // The file whose operation failed, as the user knows it: never a temporary name.
      EXPECT_TRUE(FaultTarget::EndingWith(fault ? GetParam().file : GetParam().output)
                      .Matches(error.Path()))
          << error.what();
    }

    if (fault) {
      EXPECT_TRUE(fault->Struck());
    }
    EXPECT_TRUE(host_.Messages.empty());
    EXPECT_EQ(ReadFile(output_), "earlier output");
    EXPECT_EQ(Entries(), (Names{"folder", "joined", "pieces"}));
    ExpectRunOver();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Join, JoinFailure,
    ::testing::Values(
        FailureCase{"UnreadablePiece", FileOperation::kOpen, "/Part02", 1, "joined"},
        FailureCase{"ReadErrorInAPiece", FileOperation::kRead, "/Part02", 2, "joined"},
        FailureCase{"PieceCutShort", FileOperation::kShortRead, "/Part02", 2, "joined"},
        FailureCase{"FailedWrite", FileOperation::kWrite, "/joined", 2, "joined"},
        FailureCase{"FullDisk", FileOperation::kFullDisk, "/joined", 3, "joined"},
        FailureCase{"FailedClose", FileOperation::kClose, "/joined", 1, "joined"},
        FailureCase{"FailedRename", FileOperation::kRename, "/joined", 1, "joined"},
        FailureCase{"OutputFolderMissing", std::nullopt, "", 0, "missing/joined"},
        FailureCase{"OutputIsAFolder", std::nullopt, "", 0, "folder"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace parvenel

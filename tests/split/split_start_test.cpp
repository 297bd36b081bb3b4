#include "split/split_start.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#undef DeleteFile
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <optional>
#include <random>
#include <regex>
#include <vector>

#include "platform/file_error.h"
#include "platform/file_faults.h"
#include "platform/file_size_limit.h"
#include "platform/files.h"
#include "platform/path_text.h"
#include "recording_run_host.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::CreateDirectories;
using test_support::ReadFile;
using test_support::RecordingRunHost;
using test_support::SortedNames;
using test_support::TempDir;
using test_support::WriteFile;

constexpr int64_t kMiB = 1024 * 1024;
// The separator that ends a result folder's name, as a regular expression.
const std::string kSeparatorPattern = kPathSeparator == '\\' ? "\\\\" : "/";

size_t OpenDescriptorCount() {
#ifdef _WIN32
  DWORD handles = 0;
  ::GetProcessHandleCount(::GetCurrentProcess(), &handles);
  return handles;
#else
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                           std::filesystem::directory_iterator()));
#endif
}

class StartSplitTest : public ::testing::Test {
 protected:
  StartSplitTest() {
    CreateDirectories(dir / "dest");
    options.SourcePath = dir / "source";
    options.DestinationPath = dir / "dest";
  }

  void WriteSource(size_t size) {
    source = test_support::RandomBytes(size, 7);
    WriteFile(dir / "source", source);
  }

  // The pieces of the last split, in name order.
  std::vector<std::string> Pieces() const {
    std::vector<std::string> pieces;
    for (const std::string& name : SortedNames(state.ResultDir)) {
      pieces.push_back(ReadFile(state.ResultDir + name));
    }
    return pieces;
  }

  std::vector<size_t> PieceSizes() const {
    std::vector<size_t> sizes;
    for (const std::string& piece : Pieces()) sizes.push_back(piece.size());
    return sizes;
  }

  TempDir dir;
  std::string source;
  SplitOptions options;
  SplitState state;
  RecordingRunHost host;
};

TEST_F(StartSplitTest, ChecksPlansWritesAndClosesWithTheSuccessBox) {
  WriteSource(10 * kMiB);
  options.DestinationPath += "/";
  EXPECT_EQ(StartSplit(options, state, host), SplitOutcome::kCompleted);

  const std::string prefix = dir / "dest/result";
  ASSERT_EQ(state.ResultDir.substr(0, prefix.size()), prefix);
  EXPECT_TRUE(std::regex_match(state.ResultDir.substr(prefix.size()),
                               std::regex("[0-2][0-9][0-5][0-9][0-6][0-9]" + kSeparatorPattern)))
      << state.ResultDir;
  EXPECT_EQ(SortedNames(state.ResultDir),
            (std::vector<std::string>{"Part01", "Part02", "Part03", "Part04", "Part05"}));
  std::string joined;
  for (const std::string& piece : Pieces()) joined += piece;
  EXPECT_TRUE(joined == source);
  EXPECT_EQ(state.PieceCount, 5);
  EXPECT_EQ(state.PieceSize, 2 * kMiB);
  const std::vector<std::string> expected = {"info 每份文件大小:2MB,分割为:5份",
                                             "folder " + state.ResultDir,
                                             "disable",
                                             "maximum 5",
                                             "position 0",
                                             "show",
                                             "clear status",
                                             "step",
                                             "step",
                                             "step",
                                             "step",
                                             "step",
                                             "hide",
                                             "message 文件分割成功",
                                             "enable"};
  EXPECT_EQ(host.Events, expected);
  EXPECT_EQ(host.Messages.back().Caption, "提示信息");
  EXPECT_EQ(host.Messages.back().Icon, MessageIcon::kInformation);
}

TEST_F(StartSplitTest, MissingSourceOrDestinationGiveTheirBoxesAndCreateNothing) {
  WriteSource(10);
  WriteFile(dir / "file", "");
  const struct {
    std::string sourceText, destinationText, message;
  } cases[] = {
      {dir / "missing", dir / "dest", "待分割文件不存在"},
      {dir / "dest", dir / "dest", "待分割文件不存在"},
      {"   ", dir / "dest", "待分割文件不存在"},
      {dir / "source", dir / "missing", "目标路径不存在"},
      {dir / "source", dir / "file", "目标路径不存在"},
      {dir / "missing", dir / "missing", "待分割文件不存在"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sourceText + " -> " + c.destinationText);
    RecordingRunHost refusing;
    options.SourcePath = c.sourceText;
    options.DestinationPath = c.destinationText;
    EXPECT_EQ(StartSplit(options, state, refusing), SplitOutcome::kRefused);
    EXPECT_EQ(refusing.Events, std::vector<std::string>{"message " + c.message});
    EXPECT_EQ(refusing.Messages[0].Caption, "错误提示");
    EXPECT_EQ(refusing.Messages[0].Icon, MessageIcon::kError);
  }
  EXPECT_TRUE(SortedNames(dir / "dest").empty());
  EXPECT_EQ(SortedNames(dir.Path()), (std::vector<std::string>{"dest", "file", "source"}));
}

// The largest piece is what counts: a piece size beyond the limit is fine for a smaller source.
TEST_F(StartSplitTest, PiecesLargerThanTheDestinationHoldsAreRefusedBeforeAnythingIsMade) {
  const struct {
    int64_t sourceSize;
    bool bySize;
    int64_t value;  // bytes by size, the count by count
    std::optional<FileSizeLimit> limit;
    const char* refusal;  // nullptr: the split completes
  } cases[] = {
      {3000, true, 1001, FileSizeLimit{1000, "FAT32"},
       "每份文件大小为1001字节，超过目标路径的文件系统(FAT32)允许的单个文件大小1000字节，无法分割"},
      {3000, false, 2, FileSizeLimit{1000, "vfat"},
       "每份文件大小为1500字节，超过目标路径的文件系统(vfat)允许的单个文件大小1000字节，无法分割"},
      {kFatLargestFile + 2, true, 4097 * kMiB, FileSizeLimit{kFatLargestFile, "FAT32"},
       "每份文件大小为4294967297字节，超过目标路径的文件系统(FAT32)"
       "允许的单个文件大小4294967295字节，"
       "无法分割"},
      {3000, true, 1000, FileSizeLimit{1000, "FAT32"}, nullptr},
      {900, true, 5000, FileSizeLimit{1000, "FAT32"}, nullptr},
      {3000, false, 3, FileSizeLimit{1000, "FAT32"}, nullptr},
      {3000, true, 3000, std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.sourceSize) + (c.bySize ? " by size " : " by count ") +
                 std::to_string(c.value));
    // Sparse where the source is large: the refusal reads none of it.
    WriteFile(dir / "source", "");
    std::filesystem::resize_file(test_support::FileSystemPath(dir / "source"),
                                 static_cast<uintmax_t>(c.sourceSize));
    options.BySize = c.bySize;
    options.UnitText = "Byte";
    options.SizeValue = c.value;
    options.CountValue = static_cast<int32_t>(c.value);
    const ScopedFileSizeLimit destinationLimit(c.limit);
    RecordingRunHost refusing;
    if (c.refusal == nullptr) {
      EXPECT_EQ(StartSplit(options, state, refusing), SplitOutcome::kCompleted);
      EXPECT_EQ(refusing.Messages.back().Text, "文件分割成功");
      std::filesystem::remove_all(test_support::FileSystemPath(state.ResultDir));
      continue;
    }
    EXPECT_EQ(StartSplit(options, state, refusing), SplitOutcome::kRefused);
    EXPECT_EQ(refusing.Events, std::vector<std::string>{std::string("message ") + c.refusal});
    EXPECT_EQ(refusing.Messages[0].Caption, "错误提示");
    EXPECT_EQ(refusing.Messages[0].Icon, MessageIcon::kError);
    EXPECT_TRUE(SortedNames(dir / "dest").empty());
  }
}

TEST_F(StartSplitTest, SplitsInOneSecondGetTheirOwnFolders) {
  WriteSource(1000);
  // Taking the names of this second and the next two stands in for an earlier split.
  std::vector<std::string> taken;
  for (std::time_t second = std::time(nullptr), last = second + 2; second <= last; ++second) {
    char name[16];
    std::strftime(name, sizeof name, "result%H%M%S", std::localtime(&second));
    taken.push_back(WithTrailingSeparator(options.DestinationPath) + name);
    CreateDirectories(taken.back());
    WriteFile(taken.back() + "/Part01", "earlier");
  }
  EXPECT_EQ(StartSplit(options, state, host), SplitOutcome::kCompleted);
  const std::string first = state.ResultDir;
  EXPECT_NE(std::find(taken.begin(), taken.end(), first.substr(0, first.size() - 3)), taken.end())
      << first;
  EXPECT_EQ(first.substr(first.size() - 3), "_2" + std::string(1, kPathSeparator));
  options.UnitText = "Byte";
  options.SizeValue = 400;
  EXPECT_EQ(StartSplit(options, state, host), SplitOutcome::kCompleted);
  EXPECT_NE(state.ResultDir, first);

  EXPECT_EQ(SortedNames(first), std::vector<std::string>{"Part01"});
  EXPECT_TRUE(ReadFile(first + "Part01") == source);
  EXPECT_EQ(PieceSizes(), (std::vector<size_t>{400, 400, 200}));
  for (const std::string& folder : taken) {
    EXPECT_EQ(SortedNames(folder), std::vector<std::string>{"Part01"});
    EXPECT_EQ(ReadFile(folder + "/Part01"), "earlier");
  }
}

TEST_F(StartSplitTest, AStopEndsAfterTheStepWithTheStopBoxAndNoEmptyPiece) {
  WriteSource(9 * kMiB);
  options.SizeValue = 5;  // steps of 4 MiB, 1 MiB (closing Part01), 4 MiB
  const struct {
    int stopAtPump;
    SplitOutcome outcome;
    std::vector<size_t> pieceSizes;
  } cases[] = {
      {1, SplitOutcome::kStopped, {4 * kMiB}},
      {2, SplitOutcome::kStopped, {5 * kMiB}},
      {3, SplitOutcome::kCompleted, {5 * kMiB, 4 * kMiB}},  // the last step was done
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stopAtPump);
    RecordingRunHost stopping;
    stopping.OnPump = [&](int pump) {
      if (pump == c.stopAtPump) RequestSplitStop(state);
    };
    EXPECT_EQ(StartSplit(options, state, stopping), c.outcome);
    EXPECT_EQ(PieceSizes(), c.pieceSizes);
    EXPECT_EQ(stopping.Messages.back().Text,
              c.outcome == SplitOutcome::kStopped ? "文件分割已停止" : "文件分割成功");
    EXPECT_EQ(stopping.Messages.back().Icon, MessageIcon::kInformation);
    EXPECT_FALSE(stopping.ProgressVisible);
    EXPECT_TRUE(stopping.StartEnabled);
  }
}

TEST_F(StartSplitTest, AFileErrorClosesEverythingAndReenablesStart) {
  WriteSource(3 * kMiB + 5);
  options.SizeValue = 1;
  const std::string ended = "文件在读取中途变短了";
  const struct {
    FileOperation operation;
    const char* file;
    int nth;
    int errorNumber;
    std::vector<size_t> pieceSizes;
  } cases[] = {
      // A fault at each moment of the run; the fault matrix aims every kind at every piece.
      {FileOperation::kOpen, "/Part03", 1, EMFILE, {kMiB, kMiB}},
      {FileOperation::kWrite, "/Part01", 1, ENOSPC, {0}},
      // Small pieces are synced and closed together, here at the end.
      {FileOperation::kClose, "/Part02", 1, EIO, {kMiB, kMiB, kMiB, 5}},
      // The source ends in the middle: its third step is the first of Part03.
      {FileOperation::kShortRead, "/source", 3, 0, {kMiB, kMiB, kMiB / 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(static_cast<int>(c.operation)));
    WriteSource(3 * kMiB + 5);
    RecordingRunHost failing;
    const size_t descriptors = OpenDescriptorCount();
    {
      const ScopedFileFault fault(c.operation, FaultTarget::EndingWith(c.file), c.nth,
                                  c.errorNumber);
      try {
        StartSplit(options, state, failing);
        ADD_FAILURE() << "no error";
      } catch (const FileError& error) {
        const std::string reason = c.errorNumber != 0 ? std::strerror(c.errorNumber) : ended;
        EXPECT_EQ(std::string(error.what()).rfind(reason, 0), 0u) << error.what();
        EXPECT_TRUE(FaultTarget::EndingWith(c.file).Matches(error.Path())) << error.Path();
      }
      EXPECT_TRUE(fault.Struck());
    }
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
    EXPECT_EQ(PieceSizes(), c.pieceSizes);
    EXPECT_TRUE(failing.Messages.empty());
    EXPECT_FALSE(failing.ProgressVisible);
    EXPECT_EQ(failing.Events.back(), "enable");
  }
}

TEST_F(StartSplitTest, OpensTheSourceOnce) {
  WriteSource(3 * kMiB + 5);
  options.SizeValue = 1;
  const ScopedFileFault secondOpen(FileOperation::kOpen, FaultTarget::Exactly(dir / "source"), 2);
  EXPECT_EQ(StartSplit(options, state, host), SplitOutcome::kCompleted);
  EXPECT_FALSE(secondOpen.Struck());
  EXPECT_EQ(PieceSizes(), (std::vector<size_t>{kMiB, kMiB, kMiB, 5}));
}

TEST_F(StartSplitTest, AFailingPlanLeavesNoResultFolder) {
  WriteSource(100);
  {
    const ScopedFileFault fault(FileOperation::kOpen, FaultTarget::Exactly(dir / "source"), 1,
                                EACCES);
    EXPECT_THROW(StartSplit(options, state, host), FileError);
  }
  EXPECT_TRUE(SortedNames(dir / "dest").empty());
  EXPECT_TRUE(host.Events.empty());
}

TEST_F(StartSplitTest, PiecesOfRandomSplitsRejoinToTheSource) {
  const std::string bytes = test_support::RandomBytes(9 * kMiB + 3, 11);
  std::mt19937 random(2024);
  const auto pick = [&](int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(random);
  };
  for (int round = 0; round < 12; ++round) {
    source = bytes.substr(0, static_cast<size_t>(pick(0, static_cast<int64_t>(bytes.size()))));
    WriteFile(dir / "source", source);
    options.BySize = round % 2 == 0;
    options.CountValue = static_cast<int32_t>(pick(1, 1000));
    const int unit = static_cast<int>(pick(0, 2));
    options.UnitText = std::vector<std::string>{"Byte", "KB", "MB"}[static_cast<size_t>(unit)];
    const int64_t multiplier = int64_t{1} << (10 * unit);
    // At most about 500 pieces, to keep the round quick.
    const int64_t smallest =
        std::max<int64_t>(1, static_cast<int64_t>(source.size()) / 500 / multiplier);
    options.SizeValue = pick(smallest, std::max<int64_t>(smallest, 12 * kMiB / multiplier));
    SCOPED_TRACE(std::to_string(source.size()) + (options.BySize ? " by size " : " by count ") +
                 std::to_string(options.BySize ? options.SizeValue : options.CountValue) +
                 options.UnitText);

    ASSERT_EQ(StartSplit(options, state, host), SplitOutcome::kCompleted);
    const std::vector<std::string> pieces = Pieces();
    EXPECT_EQ(pieces.size(), static_cast<size_t>(state.PieceCount));
    std::string joined;
    for (const std::string& piece : pieces) joined += piece;
    EXPECT_TRUE(joined == source);
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
      EXPECT_EQ(static_cast<int64_t>(pieces[i].size()), state.PieceSize);
    }
  }
}

}  // namespace
}  // namespace parvenel

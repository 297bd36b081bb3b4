#include "split/split_plan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <stdexcept>

#include "recording_run_host.h"
#include "run/silent_abort.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::RecordingRunHost;
using test_support::TempDir;

constexpr int64_t kMiB = 1024 * 1024;
constexpr int64_t kGiB = 1024 * kMiB;

struct PlanCase {
  int64_t sourceSize;
  bool bySize;
  const char* unit;
  int64_t sizeValue;
  int32_t countValue;
  int64_t pieceSize;
  int32_t pieceCount;
  const char* info;
};

void PrintTo(const PlanCase& plan, std::ostream* out) {
  *out << plan.sourceSize << " bytes by "
       << (plan.bySize ? std::to_string(plan.sizeValue) + plan.unit
                       : "count " + std::to_string(plan.countValue));
}

const PlanCase kPlans[] = {
    {10485760, true, "MB", 2, 0, 2097152, 5, "每份文件大小:2MB,分割为:5份"},
    {10000000, false, "", 0, 3, 3333334, 3, "每份文件大小:3.18MB,分割为:3份"},
    {5115, false, "", 0, 5, 1023, 5, "每份文件大小:1023.00Byte,分割为:5份"},
    {5120, false, "", 0, 5, 1024, 5, "每份文件大小:1.00KB,分割为:5份"},
    {3072, false, "", 0, 2, 1536, 2, "每份文件大小:1.50KB,分割为:2份"},
    {4608, false, "", 0, 4, 1152, 4, "每份文件大小:1.13KB,分割为:4份"},
    {1048576, false, "", 0, 1, 1048576, 1, "每份文件大小:1.00MB,分割为:1份"},
    // The announced count is what the writer produces, not the count asked for.
    {3, false, "", 0, 5, 1, 3, "每份文件大小:1.00Byte,分割为:3份"},
    {10, false, "", 0, 6, 2, 5, "每份文件大小:2.00Byte,分割为:5份"},
    {10, false, "", 0, 3, 4, 3, "每份文件大小:4.00Byte,分割为:3份"},
    {1000, true, "Byte", 300, 0, 300, 4, "每份文件大小:300Byte,分割为:4份"},
    {12288, true, "KB", 3, 0, 3072, 4, "每份文件大小:3KB,分割为:4份"},
    {12289, true, "KB", 3, 0, 3072, 5, "每份文件大小:3KB,分割为:5份"},
    {10, true, "MB", 999999, 0, 999999 * kMiB, 1, "每份文件大小:999999MB,分割为:1份"},
    // An empty source gets its one empty piece, whichever the mode.
    {0, true, "MB", 2, 0, 2097152, 1, "每份文件大小:2MB,分割为:1份"},
    {0, false, "", 0, 5, 0, 1, "每份文件大小:0.00Byte,分割为:1份"},
    // Pieces of 2 GiB and more.
    {5 * kGiB, true, "MB", 2048, 0, 2 * kGiB, 3, "每份文件大小:2048MB,分割为:3份"},
    {5 * kGiB, false, "", 0, 2, 5 * kGiB / 2, 2, "每份文件大小:2560.00MB,分割为:2份"},
    {4 * kGiB + 2, false, "", 0, 2, 2 * kGiB + 1, 2, "每份文件大小:2048.00MB,分割为:2份"},
};

class PlanSplitTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanSplitTest, GivesPieceSizeCountAndInfo) {
  const PlanCase& plan = GetParam();
  TempDir dir;
  // Sparse, so that sources of gigabytes cost nothing.
  test_support::WriteFile(dir / "source", "");
  std::filesystem::resize_file(dir / "source", static_cast<uintmax_t>(plan.sourceSize));
  SplitOptions options;
  options.SourcePath = dir / "source";
  options.BySize = plan.bySize;
  options.UnitText = plan.unit;
  options.SizeValue = plan.sizeValue;
  options.CountValue = plan.countValue;
  SplitState state;
  RecordingRunHost host;

  EXPECT_EQ(PlanSplit(options, state, host).Info, plan.info);
  EXPECT_EQ(state.PieceSize, plan.pieceSize);
  EXPECT_EQ(state.PieceCount, plan.pieceCount);
  EXPECT_TRUE(host.Events.empty());
}

INSTANTIATE_TEST_SUITE_P(Plans, PlanSplitTest, ::testing::ValuesIn(kPlans));

class PlanSplitFailureTest : public ::testing::Test {
 protected:
  TempDir dir;
  SplitOptions options;
  SplitState state{7, 9, "", false};
  RecordingRunHost host;
};

TEST_F(PlanSplitFailureTest, AMissingSourceShowsTheBoxThenAbortsSilently) {
  for (const std::string& source : {dir / "missing", dir.Path(), std::string(" ")}) {
    host.Messages.clear();
    options.SourcePath = source;
    EXPECT_THROW(PlanSplit(options, state, host), SilentAbort) << source;
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_EQ(host.Messages[0].Text, "待分割文件不存在");
    EXPECT_EQ(host.Messages[0].Caption, "错误提示");
    EXPECT_EQ(host.Messages[0].Icon, MessageIcon::kError);
    EXPECT_EQ(state.PieceCount, 7);
    EXPECT_EQ(state.PieceSize, 9);
  }
}

TEST_F(PlanSplitFailureTest, ASourceThatReportsNoSizeButHasContentIsRefused) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no files like those of /proc, which report no size";
#endif
  options.SourcePath = "/proc/self/cmdline";
  EXPECT_THROW(PlanSplit(options, state, host), SilentAbort);
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_EQ(host.Messages[0].Text, "待分割文件的大小要读完才能知道，无法分割");
  EXPECT_EQ(host.Messages[0].Icon, MessageIcon::kError);
  EXPECT_EQ(state.PieceCount, 7);
}

TEST_F(PlanSplitFailureTest, ThePathIsTakenAsGiven) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows drops the spaces that end a name, so \"data \" is \"data\" there";
#endif
  test_support::WriteFile(dir / "data", "abc");
  options.SourcePath = (dir / "data") + " ";
  EXPECT_THROW(PlanSplit(options, state, host), SilentAbort);
  test_support::WriteFile(dir / "data ", std::string(20, 'x'));
  EXPECT_EQ(PlanSplit(options, state, host).SourceSize, 20);
}

TEST_F(PlanSplitFailureTest, AnUnknownUnitKeepsThePreviousPieceSize) {
  test_support::WriteFile(dir / "source", std::string(20, 'x'));
  options.SourcePath = dir / "source";
  options.UnitText = "GB";
  options.SizeValue = 1;
  EXPECT_EQ(PlanSplit(options, state, host).Info, "每份文件大小:1GB,分割为:3份");
  EXPECT_EQ(state.PieceSize, 9);
  EXPECT_EQ(state.PieceCount, 3);
}

TEST_F(PlanSplitFailureTest, PlansThatCannotBeWrittenAreRefused) {
  test_support::WriteFile(dir / "source", "");
  std::filesystem::resize_file(dir / "source", 3 * kGiB);
  options.SourcePath = dir / "source";
  options.UnitText = "Byte";
  options.SizeValue = 1;  // 3 Gi pieces
  EXPECT_THROW(PlanSplit(options, state, host), std::length_error);
  options.SizeValue = 0;
  EXPECT_THROW(PlanSplit(options, state, host), std::invalid_argument);
  options.BySize = false;
  options.CountValue = 0;
  EXPECT_THROW(PlanSplit(options, state, host), std::invalid_argument);
  EXPECT_EQ(state.PieceSize, 9);
  EXPECT_EQ(state.PieceCount, 7);
}

}  // namespace
}  // namespace parvenel

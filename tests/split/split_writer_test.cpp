#include "split/split_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "md5/md5.h"
#include "platform/file_error.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "recording_run_host.h"
#include "split/piece_files.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::CreateDirectories;
using test_support::ReadFile;
using test_support::RecordingRunHost;
using test_support::TempDir;
using test_support::WriteFile;

constexpr int64_t kMiB = 1024 * 1024;
constexpr int64_t kGiB = 1024 * kMiB;

TEST(NextSplitStep, CutsAtChunksPieceEndsAndTheSourceEnd) {
  const struct {
    int64_t size, done, pieceSize, inPiece;
    SplitStep step;
  } cases[] = {
      {25 * kMiB, 0, 10 * kMiB, 0, {4 * kMiB, false}},
      {25 * kMiB, 8 * kMiB, 10 * kMiB, 8 * kMiB, {2 * kMiB, true}},
      {25 * kMiB, 20 * kMiB, 10 * kMiB, 0, {4 * kMiB, false}},
      {25 * kMiB, 24 * kMiB, 10 * kMiB, 4 * kMiB, {1 * kMiB, true}},
      {6 * kMiB, 2 * kMiB, 2 * kMiB, 0, {2 * kMiB, true}},
      {8 * kMiB, 0, 4 * kMiB, 0, {4 * kMiB, true}},
      {3, 1, 1, 0, {1, true}},
      {10, 8, 4, 0, {2, true}},
      // The source ends on a chunk boundary inside a piece.
      {8 * kMiB, 4 * kMiB, 10 * kMiB, 4 * kMiB, {4 * kMiB, true}},
      // Pieces beyond 32 bits.
      {5 * kGiB, 0, 3 * kGiB, 0, {4 * kMiB, false}},
      {5 * kGiB, 3 * kGiB - kMiB, 3 * kGiB, 3 * kGiB - kMiB, {kMiB, true}},
      {5 * kGiB, 5 * kGiB - kMiB, 3 * kGiB, 2 * kGiB - kMiB, {kMiB, true}},
      {5 * kGiB, 2 * kGiB - 3, 2 * kGiB + 1, 2 * kGiB - 3, {4, true}},
      {5 * kGiB, 2 * kGiB + 1, 2 * kGiB + 1, 0, {4 * kMiB, false}},
  };
  for (const auto& c : cases) {
    const SplitStep step = NextSplitStep(c.size, c.done, c.pieceSize, c.inPiece);
    EXPECT_EQ(step.Bytes, c.step.Bytes) << c.size << " " << c.done << " " << c.inPiece;
    EXPECT_EQ(step.ClosesPiece, c.step.ClosesPiece) << c.size << " " << c.done << " " << c.inPiece;
  }
}

class SplitFileTest : public ::testing::Test {
 protected:
  // Writes `size` bytes of source and splits them into pieces of `pieceSize` bytes.
  void Split(size_t size, int64_t pieceSize) {
    EXPECT_TRUE(SplitFile(Plan(size, pieceSize), dir / "out/", state, host));
  }

  // Writes `size` bytes of source and plans its pieces of `pieceSize` bytes.
  SplitPlan Plan(size_t size, int64_t pieceSize) {
    source = test_support::RandomBytes(size, static_cast<uint32_t>(size));
    WriteFile(dir / "source", source);
    CreateDirectories(dir / "out");
    File file = File::OpenRead(dir / "source");
    const int64_t sourceSize = file.Size();
    return {dir / "source",
            std::move(file),
            sourceSize,
            pieceSize,
            PiecesFor(sourceSize, pieceSize),
            ""};
  }

  std::vector<std::string> PieceNames() const {
    std::vector<std::string> names;
    for (const DirectoryEntry& entry : ListDirectory(dir / "out")) names.push_back(entry.Name);
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string Piece(const std::string& name) const { return ReadFile(dir / ("out/" + name)); }

  TempDir dir;
  std::string source;
  SplitState state;
  RecordingRunHost host;
};

TEST_F(SplitFileTest, CutsPiecesInFourMebibyteSteps) {
  std::vector<int64_t> bytesAtPumps;
  host.OnPump = [&](int) { bytesAtPumps.push_back(host.BytesDone / kMiB); };
  Split(25 * kMiB, 10 * kMiB);

  ASSERT_EQ(PieceNames(), (std::vector<std::string>{"Part01", "Part02", "Part03"}));
  const size_t ten = 10 * kMiB;
  EXPECT_TRUE(Piece("Part01") == source.substr(0, ten));
  EXPECT_TRUE(Piece("Part02") == source.substr(ten, ten));
  EXPECT_TRUE(Piece("Part03") == source.substr(2 * ten));
  // A piece pumps once more when its sync is done: here all at the end, every piece lying within
  // the bytes that may be in flight.
  EXPECT_EQ(bytesAtPumps, (std::vector<int64_t>{4, 8, 10, 14, 18, 20, 24, 25, 25, 25, 25}));
  EXPECT_EQ(host.Events,
            (std::vector<std::string>{"maximum 3", "position 0", "show", "clear status", "step",
                                      "step", "step", "hide"}));
}

// The disk is waited for over all the open pieces together: small pieces, each far within the
// bound alone, are waited for oldest first once their sum passes it, before their own syncs.
TEST_F(SplitFileTest, TheBytesInFlightAreBoundedOverAllThePiecesAtOnce) {
  const int64_t inFlight = PieceFiles().InFlightBytes();
  SplitPlan plan = Plan(static_cast<size_t>(inFlight + inFlight / 2), kMiB);
  const ScopedFileFault fault(FileOperation::kSync, FaultTarget::EndingWith("/Part01"));
  try {
    SplitFile(std::move(plan), dir / "out/", state, host);
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_TRUE(error.Path().ends_with("/Part01")) << error.what();
  }
  EXPECT_TRUE(fault.Struck());
  EXPECT_GE(host.BytesDone, inFlight - kMiB);
  EXPECT_LE(host.BytesDone, inFlight);
  EXPECT_EQ(host.ProgressPosition, 0);
}

TEST_F(SplitFileTest, AnExactMultipleMakesNoExtraPiece) {
  Split(6 * kMiB, 2 * kMiB);
  EXPECT_EQ(PieceNames(), (std::vector<std::string>{"Part01", "Part02", "Part03"}));
  EXPECT_EQ(host.ProgressPosition, 3);
  EXPECT_EQ(Piece("Part03").size(), static_cast<size_t>(2 * kMiB));
}

TEST_F(SplitFileTest, TheGaugeCountsALastPieceThatEndsOnAStepBoundary) {
  Split(8 * kMiB, 10 * kMiB);
  EXPECT_EQ(PieceNames(), std::vector<std::string>{"Part01"});
  EXPECT_EQ(host.ProgressPosition, 1);
}

TEST_F(SplitFileTest, AnEmptySourceGetsOneEmptyPiece) {
  for (const int64_t pieceSize : {int64_t{2 * kMiB}, int64_t{0}}) {
    SCOPED_TRACE(pieceSize);
    Split(0, pieceSize);
    EXPECT_EQ(PieceNames(), std::vector<std::string>{"Part01"});
    EXPECT_EQ(Piece("Part01"), "");
    EXPECT_EQ(host.Pumps, 0);
    EXPECT_EQ(host.ProgressMaximum, 1);
    EXPECT_FALSE(host.ProgressVisible);
    DeleteFile(dir / "out/Part01");
  }
}

TEST_F(SplitFileTest, NamesHaveTheWidthOfThePieceCount) {
  Split(150, 1);
  const std::vector<std::string> names = PieceNames();
  ASSERT_EQ(names.size(), 150u);
  EXPECT_EQ(names.front(), "Part001");
  EXPECT_EQ(names[98], "Part099");
  EXPECT_EQ(names.back(), "Part150");
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Piece(names[i]), source.substr(i, 1));
}

TEST_F(SplitFileTest, DigestsEachPieceAndTheWholeSourceFromTheBytesWritten) {
  const struct {
    size_t size;
    int64_t pieceSize;
  } cases[] = {
      {25 * kMiB, 10 * kMiB},    // pieces across the digester's reads
      {8 * kMiB + 3, 3 * kMiB},  // the source ends just past a read
      {6 * kMiB, 2 * kMiB},      // an exact multiple
      {150, 1},                  // many pieces in one read
      {0, 2 * kMiB},             // the one empty piece
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " in " + std::to_string(c.pieceSize));
    std::filesystem::remove_all(dir / "out");
    SplitDigests digests;
    ASSERT_TRUE(SplitFile(Plan(c.size, c.pieceSize), dir / "out/", state, host, &digests));

    const std::vector<std::string> names = PieceNames();
    ASSERT_EQ(digests.Pieces.size(), names.size());
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(digests.Pieces[i].Path, dir / ("out/" + names[i]));
      const std::string piece = Piece(names[i]);
      EXPECT_EQ(Md5Hex(digests.Pieces[i].Digest), Md5HexOfText(piece)) << names[i];
      joined += piece;
    }
    EXPECT_TRUE(joined == source);
    ASSERT_TRUE(digests.Source.has_value());
    EXPECT_EQ(Md5Hex(*digests.Source), Md5HexOfText(source));
  }
}

TEST_F(SplitFileTest, AStoppedSplitHasNoDigestOfTheSource) {
  // Steps of 4, 4 and 2 MiB close Part01, then Part02 starts.
  for (const int stopAtPump : {1, 3, 4}) {
    SCOPED_TRACE(stopAtPump);
    std::filesystem::remove_all(dir / "out");
    SplitState stopping;
    host.OnPump = [&](int pump) { stopping.StopSplit = stopAtPump == pump; };
    SplitDigests digests;

    EXPECT_FALSE(SplitFile(Plan(15 * kMiB, 10 * kMiB), dir / "out/", stopping, host, &digests));

    EXPECT_FALSE(digests.Source.has_value());
    // Only the pieces completed before the stop are digested.
    const size_t completed = stopAtPump < 3 ? 0 : 1;
    ASSERT_EQ(digests.Pieces.size(), completed);
    if (completed == 1) {
      EXPECT_EQ(Md5Hex(digests.Pieces[0].Digest), Md5HexOfText(source.substr(0, 10 * kMiB)));
    }
    host.Pumps = 0;
  }
}

TEST_F(SplitFileTest, FileErrorsOfTheDigestingCopyNameTheFileThatFailed) {
  const struct {
    FileOperation operation;
    const char* file;
    int nth;
  } cases[] = {
      {FileOperation::kRead, "/source", 2},
      {FileOperation::kShortRead, "/source", 3},
      {FileOperation::kWrite, "/Part02", 1},
      {FileOperation::kFullDisk, "/Part03", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::filesystem::remove_all(dir / "out");
    SplitPlan plan = Plan(11 * kMiB, 3 * kMiB);
    const ScopedFileFault fault(c.operation, FaultTarget::EndingWith(c.file), c.nth);
    SplitDigests digests;
    try {
      SplitFile(std::move(plan), dir / "out/", state, host, &digests);
      ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
      EXPECT_TRUE(error.Path().ends_with(c.file)) << error.what();
    }
    EXPECT_TRUE(fault.Struck());
    EXPECT_FALSE(digests.Source.has_value());
    EXPECT_FALSE(host.ProgressVisible);
  }
}

}  // namespace
}  // namespace parvenel

// What a split, a join and a split's list of sums write is on the disk before they say so: each
// file is synced after its last byte, its folder after it, and only then comes the closing
// message; a piece is synced before the gauge steps for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "join/join_run.h"
#include "platform/file_faults.h"
#include "platform/path_text.h"
#include "recording_run_host.h"
#include "run/run_step.h"
#include "split/split_start.h"
#include "sums_list.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::CreateDirectories;
using test_support::RecordingRunHost;
using test_support::TempDir;
using test_support::WriteFile;

constexpr int64_t kPieceSize = kStepBytes + kStepBytes / 2;  // two steps a piece

// The host's syncs, gauge steps and messages, in order.
std::vector<std::string> SyncsStepsAndMessages(const RecordingRunHost& host) {
  std::vector<std::string> kept;
  for (const std::string& event : host.Events) {
    if (event.starts_with("sync ") || event == "step" || event.starts_with("message ")) {
      kept.push_back(event);
    }
  }
  return kept;
}

class SyncOrder : public ::testing::Test {
 protected:
  SyncOrder() {
    CreateDirectories(dir / "dest");
    WriteFile(dir / "source", test_support::RandomBytes(3 * kPieceSize, 5));
  }

  SplitOutcome Split(RecordingRunHost& host, const SplitDigestsSink& keepDigests = {}) {
    const SplitOptions options{dir / "source", dir / "dest", true, "Byte", kPieceSize, 1};
    return StartSplit(options, state, host, keepDigests);
  }

  std::string Synced(const std::string& path) const { return "sync " + path; }
  std::string SyncedPiece(int number) const {
    return Synced(state.ResultDir + "Part0" + std::to_string(number));
  }

  TempDir dir;
  const std::string destination = WithTrailingSeparator(dir / "dest");
  SplitState state;
};

TEST_F(SyncOrder, ASplitSyncsEachPieceBeforeItsStepAndTheFoldersBeforeItsBox) {
  RecordingRunHost host;
  const ScopedSyncWatch watch = host.WatchSyncs();
  ASSERT_EQ(Split(host), SplitOutcome::kCompleted);
  EXPECT_EQ(SyncsStepsAndMessages(host),
            (std::vector<std::string>{Synced(destination), SyncedPiece(1), "step", SyncedPiece(2),
                                      "step", SyncedPiece(3), "step", Synced(state.ResultDir),
                                      "message 文件分割成功"}));
}

TEST_F(SyncOrder, AStoppedSplitSyncsThePieceInProgressToo) {
  RecordingRunHost host;
  host.OnPump = [&](int pump) {
    if (pump == 3) RequestSplitStop(state);  // after the first step of the second piece
  };
  const ScopedSyncWatch watch = host.WatchSyncs();
  ASSERT_EQ(Split(host), SplitOutcome::kStopped);
  EXPECT_EQ(SyncsStepsAndMessages(host),
            (std::vector<std::string>{Synced(destination), SyncedPiece(1), "step", SyncedPiece(2),
                                      Synced(state.ResultDir), "message 文件分割已停止"}));
}

TEST_F(SyncOrder, TheListOfSumsIsSyncedWithItsFolderBeforeTheSplitsBox) {
  CreateDirectories(dir / "lists");
  const std::string list = dir / "lists/sums.md5";
  cli::SumsListFile listFile(list, dir / "source");
  RecordingRunHost host;
  const ScopedSyncWatch watch = host.WatchSyncs();
  ASSERT_EQ(Split(host, [&](const SplitDigests& digests) { listFile.Commit(digests); }),
            SplitOutcome::kCompleted);
  const std::vector<std::string> events = SyncsStepsAndMessages(host);
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(events.end() - 4, events.end()),
            (std::vector<std::string>{Synced(state.ResultDir), Synced(list), Synced(dir / "lists"),
                                      "message 文件分割成功"}));
}

TEST_F(SyncOrder, AJoinSyncsItsOutputAndThenItsFolderBeforeItsBox) {
  RecordingRunHost splitHost;
  ASSERT_EQ(Split(splitHost), SplitOutcome::kCompleted);
  CreateDirectories(dir / "out");
  const std::string output = dir / "out/joined";
  JoinState joinState;
  RecordingRunHost host;
  const ScopedSyncWatch watch = host.WatchSyncs();
  ASSERT_EQ(
      StartJoinInFolder({"Part01", "Part02", "Part03"}, state.ResultDir, output, joinState, host),
      JoinOutcome::kJoined);
  EXPECT_EQ(SyncsStepsAndMessages(host),
            (std::vector<std::string>{"step", "step", "step", Synced(output), Synced(dir / "out"),
                                      "message 文件组合成功"}));
}

}  // namespace
}  // namespace parvenel

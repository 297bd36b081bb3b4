// Every file operation of a split, of a join and of a split's list of sums that can lose data
// failing at the first, a middle and the last piece (closing a file that was only read cannot),
// syncs included: the error names the file that failed, nothing reports success, an earlier
// output stays byte for byte, and no temporary file remains.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "join/join_run.h"
#include "join/piece_list.h"
#include "md5/md5.h"
#include "platform/file_error.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "recording_run_host.h"
#include "run/run_step.h"
#include "split/split_start.h"
#include "sums_list.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::CreateDirectories;
using test_support::ReadFile;
using test_support::RecordingRunHost;
using test_support::SortedNames;
using test_support::TempDir;
using test_support::WriteFile;

constexpr int64_t kPieceSize = kStepBytes + kStepBytes / 2;  // two steps a piece
constexpr int kPieces = 3;

struct Fault {
  FileOperation operation;
  std::string file;  // the end of the path aimed at; also what the error must name
  int nth;
};

std::string Describe(const Fault& fault) {
  static const char* const kNames[] = {"open",  "read",   "short read",    "write", "full disk",
                                       "close", "rename", "create folder", "sync"};
  return std::string(kNames[static_cast<int>(fault.operation)]) + " " + fault.file + " #" +
         std::to_string(fault.nth);
}

// The number of the source's read that starts at `offset`, the start of a step: the kernel's copy
// reads once a step (two a piece, the first of kStepBytes), the digesting copy every
// kDigestReadBytes.
int ReadAt(int64_t offset, bool digesting) {
  if (digesting) return static_cast<int>(offset / kDigestReadBytes) + 1;
  return static_cast<int>(2 * (offset / kPieceSize) + (offset % kPieceSize == 0 ? 1 : 2));
}

// The faults of one run, for each piece position: first, middle, last.
std::vector<Fault> SplitFaults(bool digesting) {
  // The new result folder's name in its parent.
  std::vector<Fault> faults = {{FileOperation::kSync, "/dest/", 1}};
  for (int piece = 1; piece <= kPieces; ++piece) {
    const std::string name = "/Part0" + std::to_string(piece);
    const int64_t start = (piece - 1) * kPieceSize;
    faults.push_back({FileOperation::kOpen, name, 1});
    faults.push_back({FileOperation::kRead, "/source", ReadAt(start + kStepBytes, digesting)});
    faults.push_back({FileOperation::kShortRead, "/source", ReadAt(start, digesting)});
    faults.push_back({FileOperation::kWrite, name, 2});
    faults.push_back({FileOperation::kFullDisk, name, 1});
    faults.push_back({FileOperation::kClose, name, 1});
    faults.push_back({FileOperation::kSync, name, 1});
  }
  return faults;
}

std::vector<Fault> JoinFaults() {
  std::vector<Fault> faults = {{FileOperation::kOpen, "/joined", 1},
                               {FileOperation::kSync, "/joined", 1},
                               {FileOperation::kClose, "/joined", 1},
                               {FileOperation::kRename, "/joined", 1}};
  for (int piece = 1; piece <= kPieces; ++piece) {
    const std::string name = "/Part0" + std::to_string(piece);
    const int firstStep = 2 * piece - 1;  // of the output's writes
    faults.push_back({FileOperation::kOpen, name, 1});
    faults.push_back({FileOperation::kRead, name, 2});
    faults.push_back({FileOperation::kShortRead, name, 1});
    faults.push_back({FileOperation::kWrite, "/joined", firstStep + 1});
    faults.push_back({FileOperation::kFullDisk, "/joined", firstStep});
  }
  return faults;
}

class FaultMatrix : public ::testing::Test {
 protected:
  FaultMatrix() { CreateDirectories(dir / "dest"); }

  void WriteSource() { WriteFile(dir / "source", content); }

  // Runs `run`, which must raise the fault's FileError and nothing else.
  template <typename Run>
  void ExpectFailure(const Fault& fault, RecordingRunHost& host, Run run) {
    const ScopedFileFault armed(fault.operation, FaultTarget::EndingWith(fault.file), fault.nth);
    try {
      run();
      ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
      EXPECT_TRUE(FaultTarget::EndingWith(fault.file).Matches(error.Path())) << error.what();
    }
    EXPECT_TRUE(armed.Struck());
    EXPECT_TRUE(host.Messages.empty());
    EXPECT_FALSE(host.ProgressVisible);
    EXPECT_TRUE(host.StartEnabled);
  }

  // Splits the source with `fault` armed: it raises the fault's error, keeping the whole pieces
  // before it, or leaves no result folder when it could not be made.
  void ExpectSplitFailure(const Fault& fault, const SplitDigestsSink& keepDigests);

  TempDir dir;
  const std::string content = test_support::RandomBytes(kPieces * kPieceSize, 41);
};

// Through both copies: the kernel's, and the one that digests (a split that writes a list of
// sums), which reads the source in blocks of kDigestReadBytes.
TEST_F(FaultMatrix, ASplitThatFailsKeepsTheWholePiecesBeforeAndReportsNoSuccess) {
  for (const bool digesting : {false, true}) {
    const SplitDigestsSink keepDigests =
        digesting ? SplitDigestsSink([](const SplitDigests&) {}) : SplitDigestsSink();
    for (const Fault& fault : SplitFaults(digesting)) {
      SCOPED_TRACE((digesting ? "digesting copy, " : "kernel copy, ") + Describe(fault));
      ExpectSplitFailure(fault, keepDigests);
    }
  }
}

void FaultMatrix::ExpectSplitFailure(const Fault& fault, const SplitDigestsSink& keepDigests) {
  WriteSource();
  SplitOptions options{dir / "source", dir / "dest", true, "Byte", kPieceSize, 1};
  SplitState state;
  RecordingRunHost host;
  const size_t folders = SortedNames(dir / "dest").size();
  ExpectFailure(fault, host, [&] { StartSplit(options, state, host, keepDigests); });
  if (state.ResultDir.empty()) {  // a folder that failed to be made is not left behind
    EXPECT_EQ(SortedNames(dir / "dest").size(), folders);
    return;
  }
  const std::vector<std::string> pieces = SortedNames(state.ResultDir);
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    EXPECT_TRUE(ReadFile(state.ResultDir + pieces[i]) == content.substr(i * kPieceSize, kPieceSize))
        << pieces[i];
  }
}

TEST_F(FaultMatrix, ASplitWhoseFolderCannotBeSyncedReportsNoSuccess) {
  WriteSource();
  SplitOptions options{dir / "source", dir / "dest", true, "Byte", kPieceSize, 1};
  SplitState state;
  RecordingRunHost host;
  // The folder's name is the time's: the fault is aimed at it once the run has made it.
  std::optional<ScopedFileFault> fault;
  host.OnPump = [&](int) {
    if (!fault) fault.emplace(FileOperation::kSync, FaultTarget::Exactly(state.ResultDir));
  };
  try {
    StartSplit(options, state, host);
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Path(), state.ResultDir);
  }
  ASSERT_TRUE(fault && fault->Struck());
  EXPECT_TRUE(host.Messages.empty());
  EXPECT_TRUE(host.StartEnabled);
}

TEST_F(FaultMatrix, AJoinThatFailsLeavesTheEarlierOutputAndNothingElse) {
  CreateDirectories(dir / "pieces");
  std::vector<std::string> names;
  for (int piece = 1; piece <= kPieces; ++piece) {
    names.push_back("Part0" + std::to_string(piece));
    WriteFile(dir / ("pieces/" + names.back()),
              content.substr(static_cast<size_t>(piece - 1) * kPieceSize, kPieceSize));
  }
  CreateDirectories(dir / "out");
  const std::string output = dir / "out/joined";
  for (const Fault& fault : JoinFaults()) {
    SCOPED_TRACE(Describe(fault));
    for (int piece = 1; piece <= kPieces; ++piece) {
      WriteFile(dir / ("pieces/" + names[piece - 1]),
                content.substr(static_cast<size_t>(piece - 1) * kPieceSize, kPieceSize));
    }
    WriteFile(output, "earlier output");
    JoinState state;
    RecordingRunHost host;
    ExpectFailure(fault, host,
                  [&] { StartJoinInFolder(names, dir / "pieces", output, state, host); });
    EXPECT_TRUE(ReadFile(output) == "earlier output");
    EXPECT_EQ(SortedNames(dir / "out"), std::vector<std::string>{"joined"});
  }
}

TEST_F(FaultMatrix, AListOfSumsThatFailsLeavesTheEarlierListAndNothingElse) {
  const std::vector<Fault> faults = {
      {FileOperation::kOpen, "/sums.md5", 1},     {FileOperation::kWrite, "/sums.md5", 1},
      {FileOperation::kFullDisk, "/sums.md5", 1}, {FileOperation::kSync, "/sums.md5", 1},
      {FileOperation::kClose, "/sums.md5", 1},    {FileOperation::kRename, "/sums.md5", 1}};
  CreateDirectories(dir / "lists");
  const std::string list = dir / "lists/sums.md5";
  for (const Fault& fault : faults) {
    SCOPED_TRACE(Describe(fault));
    WriteSource();
    WriteFile(list, "earlier list");
    SplitOptions options{dir / "source", dir / "dest", true, "Byte", kPieceSize, 1};
    SplitState state;
    RecordingRunHost host;
    ExpectFailure(fault, host, [&] {
      cli::SumsListFile listFile(list, dir / "source");
      StartSplit(options, state, host,
                 [&](const SplitDigests& digests) { listFile.Commit(digests); });
    });
    EXPECT_TRUE(ReadFile(list) == "earlier list");
    EXPECT_EQ(SortedNames(dir / "lists"), std::vector<std::string>{"sums.md5"});
  }
}

// Once the new file has its name, a failed sync of the folder cannot bring the old one back: the
// new one stays, whole, and the error is reported all the same.
TEST_F(FaultMatrix, AFolderThatCannotBeSyncedAfterTheRenameIsAnErrorWithTheWholeFileInPlace) {
  CreateDirectories(dir / "pieces");
  WriteFile(dir / "pieces/Part01", content);
  CreateDirectories(dir / "out");
  WriteFile(dir / "out/joined", "earlier output");
  JoinState state;
  RecordingRunHost host;
  ExpectFailure({FileOperation::kSync, "/out", 1}, host, [&] {
    StartJoinInFolder({"Part01"}, dir / "pieces", dir / "out/joined", state, host);
  });
  EXPECT_TRUE(ReadFile(dir / "out/joined") == content);
  EXPECT_EQ(SortedNames(dir / "out"), std::vector<std::string>{"joined"});
}

}  // namespace
}  // namespace parvenel

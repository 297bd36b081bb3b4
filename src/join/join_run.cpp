#include "join/join_run.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "join/join_copier.h"
#include "join/join_messages.h"
#include "platform/file_error.h"
#include "platform/files.h"
#include "platform/path_text.h"
#include "platform/replacement_file.h"
#include "platform/write_back.h"
#include "run/progress_guard.h"
#include "run/run_step.h"
#include "run/start_control_guard.h"

namespace parvenel {

namespace {

bool OutputIsAPiece(const std::string& outputPath, const std::vector<Piece>& pieces) {
  return std::any_of(pieces.begin(), pieces.end(),
                     [&](const Piece& piece) { return SameFile(outputPath, piece.Path); });
}

// Appends the whole of `piece`, to its end even past the size it reports (but never short of it),
// pumping after every step inside it; returns false when a stop was seen there.
bool AppendPiece(File& piece, File& output, WriteBack& writeBack, JoinCopier& copier,
                 int64_t& bytesDone, const JoinState& state, RunHost& host) {
  const int64_t reportedSize = piece.Size();
  int64_t appended = 0;
  while (const int64_t copied = copier.CopySome(piece, output, kStepBytes)) {
    writeBack.Wrote(copied);
    appended += copied;
    bytesDone += copied;
    host.ReportBytesDone(bytesDone);
    // The step that ends the piece is followed by the gauge's step and its own pump.
    if (appended < reportedSize) {
      host.PumpMessages();
      if (state.StopJoin) return false;
    }
  }
  // A piece cut short meanwhile would make a joined file that only looks whole.
  if (appended < reportedSize) ThrowFileEnded(piece.Path());
  return true;
}

}  // namespace

std::vector<Piece> PiecesInFolder(std::string_view folder, const std::vector<std::string>& names) {
  const std::string prefix = folder.empty() ? std::string() : WithTrailingSeparator(folder);
  std::vector<Piece> pieces;
  pieces.reserve(names.size());
  for (const std::string& name : names) {
    pieces.push_back({name, prefix.empty() ? std::string() : prefix + name});
  }
  return pieces;
}

JoinOutcome JoinFiles(const std::string& outputPath, const std::vector<Piece>& pieces,
                      JoinState& state, RunHost& host, const std::optional<Md5Digest>& expected) {
  if (OutputIsAPiece(outputPath, pieces)) {
    host.ShowMessage(kOutputIsAPieceText, kErrorCaption, MessageIcon::kError);
    return JoinOutcome::kRefused;
  }
  ReplacementFile output(outputPath);
  WriteBack writeBack(output.Stream(), WriteBack::Cache::kKeep);
  const ProgressGuard gauge(host, static_cast<int>(pieces.size()));
  JoinCopier copier(expected.has_value());
  int64_t bytesDone = 0;
  for (const Piece& piece : pieces) {
    std::optional<File> file = File::OpenIfRegular(piece.Path);
    if (!file) {
      host.ShowMessage(MissingPieceText(piece.Name), kErrorCaption, MessageIcon::kError);
      return JoinOutcome::kMissingPiece;
    }
    if (!AppendPiece(*file, output.Stream(), writeBack, copier, bytesDone, state, host)) {
      return JoinOutcome::kStopped;
    }
    host.StepProgress();
    host.PumpMessages();
    if (state.StopJoin) return JoinOutcome::kStopped;
  }
  if (expected) {
    const Md5Digest found = copier.Finish();
    if (found != *expected) {
      host.ShowMessage(MismatchText(outputPath, *expected, found), kErrorCaption,
                       MessageIcon::kError);
      return JoinOutcome::kMismatch;
    }
  }
  output.Commit();
  return JoinOutcome::kJoined;
}

JoinOutcome StartJoin(std::vector<Piece> pieces, const std::string& outputPath, JoinState& state,
                      RunHost& host, const std::optional<Md5Digest>& expected) {
  if (pieces.empty()) return JoinOutcome::kNothing;
  const StartControlGuard startControl(host);
  state.StopJoin = false;
  const JoinOutcome outcome = JoinFiles(outputPath, pieces, state, host, expected);
  if (outcome == JoinOutcome::kJoined) {
    host.ShowMessage(kJoinDoneText, kInformationCaption, MessageIcon::kInformation);
  } else if (outcome == JoinOutcome::kStopped) {
    host.ShowMessage(kJoinStoppedText, kInformationCaption, MessageIcon::kInformation);
  }
  return outcome;
}

JoinOutcome StartJoinInFolder(const std::vector<std::string>& names, std::string_view folder,
                              const std::string& outputPath, JoinState& state, RunHost& host) {
  return StartJoin(PiecesInFolder(folder, names), outputPath, state, host);
}

void RequestJoinStop(JoinState& state) { state.StopJoin = true; }

}  // namespace parvenel

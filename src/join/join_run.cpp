#include "join/join_run.h"

#include <algorithm>
#include <utility>

#include "join/join_output.h"
#include "platform/files.h"
#include "platform/path_text.h"
#include "run/progress_guard.h"
#include "run/run_texts.h"
#include "run/start_control_guard.h"

namespace parvenel {

namespace {

bool OutputIsAPiece(const std::string& outputPath, const std::vector<Piece>& pieces) {
  return std::any_of(pieces.begin(), pieces.end(),
                     [&](const Piece& piece) { return SameFile(outputPath, piece.path); });
}

void AppendFile(const std::string& path, File& output, StreamCopier& copier, int64_t& bytesDone,
                RunHost& host) {
  File piece = File::OpenRead(path);
  for (int64_t remaining = piece.Size(); remaining > 0;) {
    const int64_t step = std::min(kStepBytes, remaining);
    copier.Copy(piece, output, step);
    remaining -= step;
    bytesDone += step;
    host.ReportBytesDone(bytesDone);
  }
}

}  // namespace

std::vector<Piece> PiecesInFolder(std::string_view folderText,
                                  const std::vector<std::string>& names) {
  const std::string folder = TrimText(folderText);
  std::vector<Piece> pieces;
  pieces.reserve(names.size());
  for (const std::string& name : names) {
    pieces.push_back({name, folder.empty() ? std::string() : folder + kPathSeparator + name});
  }
  return pieces;
}

JoinOutcome JoinFiles(const std::string& outputPath, const std::vector<Piece>& pieces,
                      JoinState& state, RunHost& host) {
  if (OutputIsAPiece(outputPath, pieces)) {
    host.ShowMessage("输出文件不能是待合成的文件", kErrorCaption, MessageIcon::kError);
    return JoinOutcome::kRefused;
  }
  JoinOutput output(outputPath);
  const ProgressGuard gauge(host, static_cast<int>(pieces.size()));
  StreamCopier copier;
  int64_t bytesDone = 0;
  for (const Piece& piece : pieces) {
    if (!FileExists(piece.path)) {
      host.ShowMessage(piece.name + "文件不存在", kErrorCaption, MessageIcon::kError);
      return JoinOutcome::kMissingPiece;
    }
    AppendFile(piece.path, output.Stream(), copier, bytesDone, host);
    host.StepProgress();
    host.PumpMessages();
    if (state.StopJoin) return JoinOutcome::kStopped;
  }
  output.Commit();
  return JoinOutcome::kJoined;
}

JoinOutcome StartJoin(std::vector<Piece> pieces, const std::string& outputPath, JoinState& state,
                      RunHost& host) {
  if (pieces.empty()) return JoinOutcome::kNothing;
  const StartControlGuard startControl(host);
  state.StopJoin = false;
  const JoinOutcome outcome = JoinFiles(outputPath, pieces, state, host);
  if (outcome == JoinOutcome::kJoined) {
    host.ShowMessage("文件组合成功", kInformationCaption, MessageIcon::kInformation);
  } else if (outcome == JoinOutcome::kStopped) {
    host.ShowMessage("文件组合已停止", kInformationCaption, MessageIcon::kInformation);
  }
  return outcome;
}

JoinOutcome btn_StartTogClick(const std::vector<std::string>& names, std::string_view folderText,
                              const std::string& outputPath, JoinState& state, RunHost& host) {
  return StartJoin(PiecesInFolder(folderText, names), outputPath, state, host);
}

void BitBtn5Click(JoinState& state) { state.StopJoin = true; }

}  // namespace parvenel

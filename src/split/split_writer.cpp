#include "split/split_writer.h"

#include <algorithm>
#include <optional>

#include "platform/files.h"
#include "run/progress_guard.h"
#include "run/run_step.h"
#include "split/part_number.h"
#include "split/piece_digester.h"
#include "split/piece_files.h"

namespace parvenel {

SplitStep NextSplitStep(int64_t sourceSize, int64_t done, int64_t pieceSize, int64_t inPiece) {
  int64_t bytes = kStepBytes;
  bool pieceDone = false;
  if (done + kStepBytes > sourceSize) {
    bytes = inPiece + kStepBytes <= pieceSize ? sourceSize - done
                                              : std::min(pieceSize - inPiece, sourceSize - done);
    pieceDone = true;
  } else if (inPiece + kStepBytes > pieceSize) {
    bytes = pieceSize - inPiece;
    pieceDone = true;
  }
  // The source may also end exactly on a chunk boundary inside a piece: that piece is complete
  // too, so the gauge counts it.
  return {bytes, pieceDone || inPiece + bytes == pieceSize || done + bytes == sourceSize};
}

bool SplitFile(SplitPlan plan, const std::string& folder, const SplitState& state, RunHost& host,
               SplitDigests* digests) {
  File& source = plan.Source;
  const int64_t size = plan.SourceSize;
  const int64_t pieceSize = plan.PieceSize;
  const int32_t count = plan.PieceCount;
  const std::string namePrefix = folder + "Part";
  int32_t partNo = 1;
  PieceFiles pieces;
  // Pieces are created when their first bytes come, so a stop leaves no empty one behind.
  if (size == 0) pieces.Create(namePrefix + PartNumberText(count, partNo));
  // Digests take the bytes through a buffer; without them the kernel copies.
  std::optional<PieceDigester> digester;
  if (digests != nullptr) {
    digester.emplace(source, size);
    if (size == 0) digests->Pieces.push_back({pieces.Current().Path(), digester->FinishPiece()});
  }

  const ProgressGuard gauge(host, count);

  StreamCopier copier;
  int64_t done = 0;
  int64_t inPiece = 0;
  while (done < size) {
    const SplitStep step = NextSplitStep(size, done, pieceSize, inPiece);
    File& piece = pieces.HasCurrent() ? pieces.Current()
                                      : pieces.Create(namePrefix + PartNumberText(count, partNo));
    if (digester) {
      digester->Copy(piece, step.Bytes);
    } else {
      copier.Copy(source, piece, step.Bytes);
    }
    pieces.Wrote(step.Bytes);
    inPiece += step.Bytes;
    done += step.Bytes;
    host.ReportBytesDone(done);
    if (step.ClosesPiece) {
      if (digester) digests->Pieces.push_back({piece.Path(), digester->FinishPiece()});
      ++partNo;
      pieces.FinishCurrent();
      inPiece = 0;
    }
    // The gauge steps for a piece once it is on the disk; the pump shows it.
    while (pieces.CloseOldestIfDue()) host.StepProgress();
    host.PumpMessages();
    if (state.StopSplit) break;
  }
  source.Close();
  while (pieces.CloseOldest()) {
    host.StepProgress();
    host.PumpMessages();
  }
  pieces.CloseCurrent();
  // The pieces' names: the folder's entries.
  SyncDirectory(folder);
  if (digester && done == size) digests->Source = digester->FinishSource();
  return done == size;
}

}  // namespace parvenel

#include "split_writer.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/path_text.h"
#include "split/part_number.h"
#include "split/split_plan.h"

namespace parvenel {

namespace {

// Hides the gauge however the run ends.
class ProgressShown {
 public:
  explicit ProgressShown(RunHost& host) : host_(host) { host_.ShowProgress(); }
  ~ProgressShown() { host_.HideProgress(); }
  ProgressShown(const ProgressShown&) = delete;
  ProgressShown& operator=(const ProgressShown&) = delete;

 private:
  RunHost& host_;
};

}  // namespace

SplitStep NextSplitStep(int64_t sourceSize, int64_t done, int64_t pieceSize, int64_t inPiece) {
  int64_t bytes = kSplitChunk;
  bool pieceDone = false;
  if (done + kSplitChunk > sourceSize) {
    bytes = inPiece + kSplitChunk <= pieceSize ? sourceSize - done
                                               : std::min(pieceSize - inPiece, sourceSize - done);
    pieceDone = true;
  } else if (inPiece + kSplitChunk > pieceSize) {
    bytes = pieceSize - inPiece;
    pieceDone = true;
  }
  // The source may also end exactly on a chunk boundary inside a piece: that piece is complete
  // too, so the gauge counts it.
  return {bytes, pieceDone || inPiece + bytes == pieceSize || done + bytes == sourceSize};
}

bool SplitFile(const std::string& sourcePath, const std::string& folder, const SplitState& state,
               RunHost& host) {
  const int64_t pieceSize = state.PieceSize;
  File source = File::OpenRead(sourcePath);
  const int64_t size = source.Size();
  const int32_t count = PiecesFor(size, pieceSize);
  const std::string namePrefix = WithTrailingSeparator(folder) + "Part";
  int32_t partNo = 1;
  File piece;
  // Pieces are created when their first bytes come, so a stop leaves no empty one behind.
  if (size == 0) piece = File::CreateNew(namePrefix + PartNumberText(count, partNo));

  host.SetProgressRange(0, count);
  host.SetProgressPosition(0);
  const ProgressShown shown(host);
  host.ClearStatus();

  StreamCopier copier;
  int64_t done = 0;
  int64_t inPiece = 0;
  while (done < size) {
    const SplitStep step = NextSplitStep(size, done, pieceSize, inPiece);
    if (!piece.IsOpen()) piece = File::CreateNew(namePrefix + PartNumberText(count, partNo));
    copier.Copy(source, piece, step.bytes);
    inPiece += step.bytes;
    done += step.bytes;
    host.ReportBytesDone(done);
    if (step.closesPiece) {
      ++partNo;
      piece.Close();
      host.StepProgress();
      host.PumpMessages();
      inPiece = 0;
    }
    host.PumpMessages();
    if (state.StopSplit) break;
  }
  source.Close();
  piece.Close();
  return done == size;
}

}  // namespace parvenel

#include "split/split_writer.h"

#include <algorithm>
#include <optional>

#include "platform/files.h"
#include "platform/write_back.h"
#include "run/progress_guard.h"
#include "run/run_texts.h"
#include "split/part_number.h"
#include "split/piece_digester.h"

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

namespace {

// A piece file with the write-back of its bytes; on the disk when closed.
class PieceFile {
 public:
  explicit PieceFile(const std::string& path)
      : file_(File::CreateNew(path)), writeBack_(file_, WriteBack::Cache::kDrop) {}
  PieceFile(const PieceFile&) = delete;
  PieceFile& operator=(const PieceFile&) = delete;

  File& Stream() { return file_; }
  void Wrote(int64_t bytes) { writeBack_.Wrote(bytes); }
  void Close() {
    writeBack_.Finish();
    file_.Close();
  }

 private:
  File file_;
  WriteBack writeBack_;  // follows file_
};

}  // namespace

bool SplitFile(SplitPlan plan, const std::string& folder, const SplitState& state, RunHost& host,
               SplitDigests* digests) {
  File& source = plan.Source;
  const int64_t size = plan.SourceSize;
  const int64_t pieceSize = plan.PieceSize;
  const int32_t count = plan.PieceCount;
  const std::string namePrefix = folder + "Part";
  int32_t partNo = 1;
  std::optional<PieceFile> piece;
  // Pieces are created when their first bytes come, so a stop leaves no empty one behind.
  if (size == 0) piece.emplace(namePrefix + PartNumberText(count, partNo));
  // Digests take the bytes through a buffer; without them the kernel copies.
  std::optional<PieceDigester> digester;
  if (digests != nullptr) {
    digester.emplace(source, size);
    if (size == 0) digests->Pieces.push_back({piece->Stream().Path(), digester->FinishPiece()});
  }

  const ProgressGuard gauge(host, count);

  StreamCopier copier;
  int64_t done = 0;
  int64_t inPiece = 0;
  while (done < size) {
    const SplitStep step = NextSplitStep(size, done, pieceSize, inPiece);
    if (!piece) piece.emplace(namePrefix + PartNumberText(count, partNo));
    if (digester) {
      digester->Copy(piece->Stream(), step.bytes);
    } else {
      copier.Copy(source, piece->Stream(), step.bytes);
    }
    piece->Wrote(step.bytes);
    inPiece += step.bytes;
    done += step.bytes;
    host.ReportBytesDone(done);
    if (step.closesPiece) {
      if (digester) digests->Pieces.push_back({piece->Stream().Path(), digester->FinishPiece()});
      ++partNo;
      // The gauge steps for a piece once it is on the disk.
      piece->Close();
      piece.reset();
      host.StepProgress();
      host.PumpMessages();
      inPiece = 0;
    }
    host.PumpMessages();
    if (state.StopSplit) break;
  }
  source.Close();
  if (piece) piece->Close();
  // The pieces' names: the folder's entries.
  SyncDirectory(folder);
  if (digester && done == size) digests->Source = digester->FinishSource();
  return done == size;
}

}  // namespace parvenel

#include "split/piece_files.h"

namespace parvenel {

PieceFiles::Piece::Piece(const std::string& path, WriteBackWorkers& workers)
    : Output(File::CreateNew(path)), OutputWriteBack(Output, WriteBack::Cache::kDrop, workers) {}

File& PieceFiles::Create(const std::string& path) {
  pieces_.emplace_back(path, workers_);
  hasCurrent_ = true;
  return Current();
}

void PieceFiles::Wrote(int64_t bytes) {
  pieces_.back().OutputWriteBack.Wrote(bytes);
  written_ += bytes;
  SettleOldest();
}

void PieceFiles::SettleOldest() {
  int64_t unsettled = 0;
  for (const Piece& piece : pieces_) unsettled += piece.OutputWriteBack.Unsettled();
  // The current piece, the newest, keeps its own within the bound.
  for (Piece& piece : pieces_) {
    if (unsettled <= inFlightBytes_) break;
    unsettled -= piece.OutputWriteBack.Unsettled();
    piece.OutputWriteBack.Settle();
  }
}

void PieceFiles::FinishCurrent() {
  hasCurrent_ = false;
  pieces_.back().FinishedAt = written_;
}

bool PieceFiles::CloseOldestIfDue() {
  if (Waiting() == 0 || !OldestIsDue()) return false;
  CloseFront();
  return true;
}

bool PieceFiles::OldestIsDue() const {
  if (onTheDisk_ > 0 || Waiting() > kMostWaiting) return true;
  const int64_t writtenSince = written_ - pieces_.front().FinishedAt;
  return writtenSince > (Waiting() > 1 ? kBatchFlights : 1) * inFlightBytes_;
}

bool PieceFiles::CloseOldest() {
  if (Waiting() == 0) return false;
  CloseFront();
  return true;
}

void PieceFiles::CloseCurrent() {
  if (!hasCurrent_) return;
  CloseFront();  // with no piece waiting, the current one is the oldest
  hasCurrent_ = false;
}

void PieceFiles::CloseFront() {
  Piece& oldest = pieces_.front();
  // Every waiting piece was opened after the oldest one.
  if (onTheDisk_ == 0 && Waiting() > 1 && SyncFileSystem(oldest.Output)) onTheDisk_ = Waiting();
  if (onTheDisk_ > 0) {
    oldest.OutputWriteBack.FinishSynced();
    --onTheDisk_;
  } else {
    oldest.OutputWriteBack.Finish();
  }
  oldest.Output.Close();
  pieces_.pop_front();
}

}  // namespace parvenel

// The open pieces of a split: the one being written, and those complete but not yet known to be
// on the disk. The write-back of all of them together is kept within the bytes in flight of their
// write-back workers (InFlightBytes), the oldest waited for first, so that a run of small pieces
// holds no more in flight than one large one. A complete piece is synced once that many more were
// written after it, or when kMostWaiting pieces wait: by then the disk has written it, and the
// sync costs little. Several small pieces wait for kBatchFlights times as many instead, and then
// one sync of the whole file system puts them all on the disk at once, where the system can say
// that it did, instead of one commit of the journal each.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/files.h"
#include "platform/write_back.h"

namespace parvenel {

class PieceFiles {
 public:
  static constexpr int kBatchFlights = 4;
  static constexpr int kMostWaiting = 64;

  int64_t InFlightBytes() const { return inFlightBytes_; }

  // Creates the next piece, a file that must not exist yet, and makes it the current one.
  // Requires no current piece. Failures raise FileError.
  File& Create(const std::string& path);
  bool HasCurrent() const { return hasCurrent_; }
  // The current piece.
  File& Current() { return pieces_.back().Output; }
  // After `bytes` more were written to the current piece: see WriteBack::Wrote, for all the
  // pieces' bytes at once.
  void Wrote(int64_t bytes);
  // The current piece is complete: it waits for its sync.
  void FinishCurrent();
  // Syncs and closes the oldest waiting piece when it is due; returns whether it did. Failures
  // raise FileError; the pieces stay.
  bool CloseOldestIfDue();
  // The same for the oldest waiting piece, if any, due or not.
  bool CloseOldest();
  // Syncs and closes the current piece, if any: a piece a stop ended. Requires no waiting piece.
  void CloseCurrent();

 private:
  struct Piece {
    Piece(const std::string& path, WriteBackWorkers& workers);
    File Output;
    WriteBack OutputWriteBack;  // follows Output
    int64_t FinishedAt = 0;     // the bytes written into all pieces when it was complete
  };

  int Waiting() const { return static_cast<int>(pieces_.size()) - (hasCurrent_ ? 1 : 0); }
  bool OldestIsDue() const;
  void SettleOldest();
  void CloseFront();

  WriteBackWorkers workers_;  // shared by the pieces' write-backs, so outlives them
  const int64_t inFlightBytes_ = workers_.InFlightBytes();
  std::deque<Piece> pieces_;  // the waiting ones, oldest first, then the current one
  bool hasCurrent_ = false;
  int onTheDisk_ = 0;    // the oldest waiting pieces that a sync of the file system put there
  int64_t written_ = 0;  // into all pieces
};

}  // namespace parvenel

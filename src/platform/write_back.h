// Write-back while a file is being written, so that the memory held dirty stays bounded whatever
// the file's size, the run's progress follows the disk, and the file's final sync has little
// left to wait for. On Linux each step's bytes start on their way to the disk at once, and the
// writer waits only for those a few steps back; where the kernel lends its own workers, they start
// the write-back, wait for it and drop what is on the disk, and the writer's thread only copies.
// Windows has no call that starts a write-back without waiting for it: there the file is flushed
// whenever kFlushBytes wait, which a slow stick writes in about a second, so that a window that
// runs it between its pumps keeps answering.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "platform/files.h"

namespace parvenel {

// Syncs the whole file system that holds `file`, in one commit of its journal. Returns true when
// that put on the disk everything written there since `file` was opened, with no write failed;
// false when it cannot say so (a failure, which may be another file's; a system that does not
// report them; Windows, which has no such call): each file's own sync must tell then.
bool SyncFileSystem(const File& file);

// The system's workers that the write-backs of a run share: Linux's io_uring, whose work runs in
// the kernel's own threads, where the kernel lends it to this process. Where it does not (an old
// kernel, a sandbox that filters it out, Windows), the write-back runs on the caller's thread.
class WriteBackWorkers {
 public:
  WriteBackWorkers();
  // Requires that no write-back uses them any more.
  ~WriteBackWorkers();
  WriteBackWorkers(const WriteBackWorkers&) = delete;
  WriteBackWorkers& operator=(const WriteBackWorkers&) = delete;

  // Whether the system lent its workers.
  bool Lent() const { return ring_ != nullptr; }
  // The bytes in flight for the write-backs that use them: kWorkersInFlightBytes where they are
  // lent, else kCallerInFlightBytes.
  int64_t InFlightBytes() const;

 private:
  friend class WriteBack;
  class Ring;
  // One operation handed to the workers: whether it still runs, and the error number it ended
  // with (0 for none).
  struct Operation {
    bool Running = false;
    int Error = 0;
  };

  std::unique_ptr<Ring> ring_;
};

class WriteBack {
 public:
  // What becomes of the bytes once they are on the disk.
  enum class Cache {
    kKeep,  // stay in the page cache, for whoever reads the file next
    kDrop,  // leave it, so that a large file does not push everyone else's out of memory
  };

  // Linux: bytes written past this, and not yet on the disk, are waited for; deep enough that the
  // copy seldom waits. On the caller's thread, splits with 8, 24 and 32 MiB in flight measured
  // slower; with the workers, 8, 16 and 24 MiB did.
  static constexpr int64_t kCallerInFlightBytes = 16 * 1024 * 1024;
  static constexpr int64_t kWorkersInFlightBytes = 32 * 1024 * 1024;
  // Windows: bytes written since the last flush that make the next one.
  static constexpr int64_t kFlushBytes = 4 * 1024 * 1024;

  // Follows `file`, which is written from its start on and outlives this, with `workers` (which
  // outlive this too) where they are lent. Their waits take in the write-back's failures: only
  // Settle, Finish, FinishSynced and Wrote's own waits report them, and the file is synced or
  // closed only through Finish or FinishSynced. Files that the system writes without a cache of
  // theirs (pipes, terminals, devices) are left alone.
  WriteBack(File& file, Cache cache, WriteBackWorkers& workers);
  // The same on the caller's thread, where the file's own sync, in any hands, reports them.
  WriteBack(File& file, Cache cache);
  // Waits for what the workers still do for the file, whose failures a run that gives the file
  // up no longer reports.
  ~WriteBack();
  WriteBack(const WriteBack&) = delete;
  WriteBack& operator=(const WriteBack&) = delete;

  // After `bytes` more were written at the file's end: starts their write-back (or hands it to the
  // workers, who also drop the bytes once on the disk), and waits until all but the last
  // in flight are on the disk (Windows: flushes the file once kFlushBytes wait). A failure
  // raises FileError naming the file; the fault seam sees the wait as a sync.
  void Wrote(int64_t bytes);
  // Waits until every byte written is on the disk, as Wrote waits for the older ones.
  void Settle();
  // Waits for what the workers do for the file, syncs it (File::Sync) and, with kDrop, drops all
  // of it from the page cache.
  void Finish();
  // The same for a file that SyncFileSystem put on the disk since it was opened: its sync is
  // only what the fault seam and its watches see.
  void FinishSynced();
  // The bytes written and not yet waited for.
  int64_t Unsettled() const { return written_ - settled_; }

 private:
  // Linux: a range of the file handed to the workers, its write-back and then its drop.
  struct Handed {
    int64_t Bytes = 0;
    WriteBackWorkers::Operation Wait;
    WriteBackWorkers::Operation Drop;
  };

  void Hand(int64_t bytes);
  void SettleUpTo(int64_t end);
  // Waits for the oldest range handed over, and raises its failure.
  void SettleOldestHanded();
  // Waits for every range handed over.
  void SettleHanded();

  File* file_ = nullptr;
  bool follows_ = false;  // false for a file left alone
  bool drop_ = false;
  WriteBackWorkers::Ring* ring_ = nullptr;  // none: the caller's thread does the work
  int64_t inFlightBytes_ = kCallerInFlightBytes;
  std::deque<Handed> handed_;  // oldest first; each until its operations ended
  int64_t written_ = 0;        // bytes whose write-back was started
  int64_t settled_ = 0;        // bytes known to be on the disk
};

}  // namespace parvenel

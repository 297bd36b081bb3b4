// Write-back while a file is being written, so that the memory held dirty stays bounded whatever
// the file's size, the run's progress follows the disk, and the file's final sync has little
// left to wait for. On Linux each step's bytes start on their way to the disk at once, and the
// writer waits only for those a few steps back. Windows has no call that starts a write-back
// without waiting for it: there the file is flushed whenever kFlushBytes wait, which a slow stick
// writes in about a second, so that a window that runs it between its pumps keeps answering.
#pragma once

#include <cstdint>

#include "platform/files.h"

namespace parvenel {

// Syncs the whole file system that holds `file`, in one commit of its journal. Returns true when
// that put on the disk everything written there since `file` was opened, with no write failed;
// false when it cannot say so (a failure, which may be another file's; a system that does not
// report them; Windows, which has no such call): each file's own sync must tell then.
bool SyncFileSystem(const File& file);

class WriteBack {
 public:
  // What becomes of the bytes once they are on the disk.
  enum class Cache {
    kKeep,  // stay in the page cache, for whoever reads the file next
    kDrop,  // leave it, so that a large file does not push everyone else's out of memory
  };

  // Linux: bytes written past this, and not yet on the disk, are waited for. Deep enough that the
  // copy seldom waits; splits with 8, 24 and 32 MiB in flight measured slower.
  static constexpr int64_t kInFlightBytes = 16 * 1024 * 1024;
  // Windows: bytes written since the last flush that make the next one.
  static constexpr int64_t kFlushBytes = 4 * 1024 * 1024;

  // Follows nothing, until a followed one is assigned.
  WriteBack() = default;
  // Follows `file`, which is written from its start on and outlives this. Files that the system
  // writes without a cache of theirs (pipes, terminals, devices) are left alone.
  WriteBack(File& file, Cache cache);

  // After `bytes` more were written at the file's end: starts their write-back, and waits until
  // all but the last kInFlightBytes are on the disk (Windows: flushes the file once kFlushBytes
  // wait). A failure raises FileError naming the file; the fault seam sees the wait as a sync.
  void Wrote(int64_t bytes);
  // Waits until every byte written is on the disk, as Wrote waits for the older ones.
  void Settle();
  // Syncs the file (File::Sync) and, with kDrop, drops all of it from the page cache.
  void Finish();
  // The same for a file that SyncFileSystem put on the disk since it was opened: its sync is
  // only what the fault seam and its watches see.
  void FinishSynced();
  // The bytes written and not yet waited for.
  int64_t Unsettled() const { return written_ - settled_; }

 private:
  void SettleUpTo(int64_t end);

  File* file_ = nullptr;
  bool follows_ = false;  // false for a file left alone
  bool drop_ = false;
  int64_t written_ = 0;  // bytes whose write-back was started
  int64_t settled_ = 0;  // bytes known to be on the disk
};

}  // namespace parvenel

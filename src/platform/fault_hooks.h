// Where the platform's file operations meet the armed faults of file_faults.h; only the
// platform's implementation files include this.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/file_faults.h"
#include "platform/files.h"

namespace parvenel::faults {

extern std::atomic<int> armedCount;

// The one branch the operations pay while no fault is armed.
inline bool Armed() { return armedCount.load(std::memory_order_relaxed) != 0; }

// The error number of a fault due now for `operation` (kOpen, kClose, kRename, kCreateFolder or
// kSync) on `path`.
std::optional<int> DueError(FileOperation operation, const std::string& path);
// Raises the FileError of that fault.
void StrikeIfDue(FileOperation operation, const std::string& path);

// For a read of `length` bytes from `file`: raises the error of a due read fault, or cuts the file
// short for a due short read.
void StrikeReadIfDue(const File& file, size_t length);

// Shrinks the file on disk to end at half of what a read of `length` bytes from its current
// position would get, so that every way of reading meets the same end. Each system has its own.
void CutShort(const File& file, size_t length);

// How a due write fault ends a write of `length` bytes: the bytes to store first, then the error.
struct WriteCut {
  size_t BytesStored;
  int ErrorNumber;
};
std::optional<WriteCut> DueWriteCut(const std::string& path, size_t length);

// Tells the sync watches that `path` was synced.
void ReportSynced(const std::string& path);
// Tells the system path watches that `systemPath` is handed to the system.
void ReportSystemPath(const std::string& systemPath);

// Runs `sync`, the system's sync of `path`, where a sync fault can strike first and the watches
// see it succeed.
template <typename Sync>
void SyncWatched(const std::string& path, Sync&& sync) {
  if (Armed()) [[unlikely]]
    StrikeIfDue(FileOperation::kSync, path);
  sync();
  if (Armed()) [[unlikely]]
    ReportSynced(path);
}

}  // namespace parvenel::faults

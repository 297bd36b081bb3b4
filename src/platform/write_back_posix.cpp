#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/fault_hooks.h"
#include "platform/file_descriptor_posix.h"
#include "platform/file_error.h"
#include "platform/write_back.h"
#include "platform/write_back_ring.h"

namespace parvenel {

namespace {

// The page cache's write-back applies to regular files and block devices.
bool HasPageCache(const File& file) {
  struct stat info;
  return ::fstat(Fd(file), &info) == 0 && (S_ISREG(info.st_mode) || S_ISBLK(info.st_mode));
}

// What sync_file_range() says where it does not apply; the final sync does all the work then.
bool Unsupported(int errorNumber) {
  return errorNumber == ESPIPE || errorNumber == EINVAL || errorNumber == ENOSYS ||
         errorNumber == EOPNOTSUPP;
}

// Before Linux 5.8, syncfs() did not report the write-back's errors.
bool SyncfsReportsErrors() {
  static const bool reports = [] {
    utsname system;
    if (::uname(&system) != 0) return false;
    const char* end = system.release + std::strlen(system.release);
    int major = 0;
    int minor = 0;
    const auto [dot, majorError] = std::from_chars(system.release, end, major);
    if (majorError != std::errc() || dot == end || *dot != '.') return false;
    if (std::from_chars(dot + 1, end, minor).ec != std::errc()) return false;
    return major > 5 || (major == 5 && minor >= 8);
  }();
  return reports;
}

}  // namespace

bool SyncFileSystem(const File& file) {
  // syncfs() reports any failure since the descriptor was opened, of any file on that system.
  return SyncfsReportsErrors() && ::syncfs(Fd(file)) == 0;
}

WriteBackWorkers::WriteBackWorkers() : ring_(Ring::Open()) {}

WriteBackWorkers::~WriteBackWorkers() = default;

int64_t WriteBackWorkers::InFlightBytes() const {
  return Lent() ? WriteBack::kWorkersInFlightBytes : WriteBack::kCallerInFlightBytes;
}

WriteBack::WriteBack(File& file, Cache cache, WriteBackWorkers& workers) : WriteBack(file, cache) {
  ring_ = workers.ring_.get();
  inFlightBytes_ = workers.InFlightBytes();
}

WriteBack::WriteBack(File& file, Cache cache)
    : file_(&file), follows_(HasPageCache(file)), drop_(cache == Cache::kDrop) {}

// The workers must be done with the file before it is closed.
WriteBack::~WriteBack() {
  for (const Handed& range : handed_) ring_->WaitFor(range.Wait, range.Drop);
}

void WriteBack::Wrote(int64_t bytes) {
  if (!follows_ || bytes <= 0) return;
  if (ring_ != nullptr) {
    Hand(bytes);
  } else if (::sync_file_range(Fd(*file_), written_, bytes, SYNC_FILE_RANGE_WRITE) != 0) {
    if (!Unsupported(errno)) ThrowSystemError(errno, file_->Path());
    follows_ = false;
    return;
  }
  written_ += bytes;
  if (written_ - settled_ > inFlightBytes_) SettleUpTo(written_ - inFlightBytes_);
}

void WriteBack::Hand(int64_t bytes) {
  for (int64_t offset = written_; offset < written_ + bytes;) {
    Handed& range = handed_.emplace_back();
    range.Bytes = std::min(WriteBackWorkers::Ring::kMostBytes, written_ + bytes - offset);
    if (const int error =
            ring_->Hand(Fd(*file_), offset, range.Bytes, range.Wait, drop_, range.Drop)) {
      ThrowSystemError(error, file_->Path());
    }
    offset += range.Bytes;
  }
}

void WriteBack::Settle() {
  if (follows_ && settled_ < written_) SettleUpTo(written_);
}

void WriteBack::SettleUpTo(int64_t end) {
  if (faults::Armed()) [[unlikely]]
    faults::StrikeIfDue(FileOperation::kSync, file_->Path());
  if (ring_ != nullptr) {
    while (settled_ < end) SettleOldestHanded();
    return;
  }
  // Waiting reports the write-back's errors, once: they are the file's loss, never retried.
  constexpr unsigned kWaitForAll =
      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
  if (::sync_file_range(Fd(*file_), settled_, end - settled_, kWaitForAll) != 0) {
    ThrowSystemError(errno, file_->Path());
  }
  if (drop_) ::posix_fadvise(Fd(*file_), settled_, end - settled_, POSIX_FADV_DONTNEED);
  settled_ = end;
}

void WriteBack::SettleOldestHanded() {
  const Handed& oldest = handed_.front();
  if (const int error = ring_->WaitFor(oldest.Wait, oldest.Drop)) {
    ThrowSystemError(error, file_->Path());
  }
  const int error = oldest.Wait.Error;
  settled_ += oldest.Bytes;
  handed_.pop_front();
  // As on the caller's thread, the wait reported the failure once; a drop's is no loss.
  if (error != 0 && !Unsupported(error)) ThrowSystemError(error, file_->Path());
  if (error != 0) follows_ = false;
}

void WriteBack::SettleHanded() {
  while (!handed_.empty()) SettleOldestHanded();
}

void WriteBack::Finish() {
  SettleHanded();
  file_->Sync();
  if (follows_ && drop_) ::posix_fadvise(Fd(*file_), 0, 0, POSIX_FADV_DONTNEED);
}

void WriteBack::FinishSynced() {
  SettleHanded();
  faults::SyncWatched(file_->Path(), [] {});
  if (follows_ && drop_) ::posix_fadvise(Fd(*file_), 0, 0, POSIX_FADV_DONTNEED);
}

}  // namespace parvenel

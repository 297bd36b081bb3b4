#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/fault_hooks.h"
#include "platform/file_error.h"
#include "platform/write_back.h"

namespace parvenel {

namespace {

int Fd(const File& file) { return static_cast<int>(file.Handle()); }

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

WriteBack::WriteBack(File& file, Cache cache)
    : file_(&file), follows_(HasPageCache(file)), drop_(cache == Cache::kDrop) {}

void WriteBack::Wrote(int64_t bytes) {
  if (!follows_ || bytes <= 0) return;
  if (::sync_file_range(Fd(*file_), written_, bytes, SYNC_FILE_RANGE_WRITE) != 0) {
    if (!Unsupported(errno)) ThrowSystemError(errno, file_->Path());
    follows_ = false;
    return;
  }
  written_ += bytes;
  if (written_ - settled_ > kInFlightBytes) SettleUpTo(written_ - kInFlightBytes);
}

void WriteBack::Settle() {
  if (follows_ && settled_ < written_) SettleUpTo(written_);
}

void WriteBack::SettleUpTo(int64_t end) {
  if (faults::Armed()) [[unlikely]]
    faults::StrikeIfDue(FileOperation::kSync, file_->Path());
  // Waiting reports the write-back's errors, once: they are the file's loss, never retried.
  constexpr unsigned kWaitForAll =
      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
  if (::sync_file_range(Fd(*file_), settled_, end - settled_, kWaitForAll) != 0) {
    ThrowSystemError(errno, file_->Path());
  }
  if (drop_) ::posix_fadvise(Fd(*file_), settled_, end - settled_, POSIX_FADV_DONTNEED);
  settled_ = end;
}

void WriteBack::Finish() {
  file_->Sync();
  if (follows_ && drop_) ::posix_fadvise(Fd(*file_), 0, 0, POSIX_FADV_DONTNEED);
}

void WriteBack::FinishSynced() {
  faults::SyncWatched(file_->Path(), [] {});
  if (follows_ && drop_) ::posix_fadvise(Fd(*file_), 0, 0, POSIX_FADV_DONTNEED);
}

}  // namespace parvenel

#include "platform/fault_hooks.h"
#include "platform/win32_calls.h"
#include "platform/write_back.h"

namespace parvenel {

namespace {

HANDLE Win32Handle(const File& file) { return reinterpret_cast<HANDLE>(file.Handle()); }

}  // namespace

bool SyncFileSystem(const File&) { return false; }

// Windows lends no workers that start a write-back: the flushes are the caller's.
class WriteBackWorkers::Ring {};

WriteBackWorkers::WriteBackWorkers() = default;

WriteBackWorkers::~WriteBackWorkers() = default;

int64_t WriteBackWorkers::InFlightBytes() const { return WriteBack::kCallerInFlightBytes; }

WriteBack::WriteBack(File& file, Cache cache, WriteBackWorkers&) : WriteBack(file, cache) {}

// Devices (NUL, COM1) keep no cache, and a pipe's flush would wait for its reader.
WriteBack::WriteBack(File& file, Cache cache)
    : file_(&file),
      follows_(::GetFileType(Win32Handle(file)) == FILE_TYPE_DISK),
      drop_(cache == Cache::kDrop) {}

WriteBack::~WriteBack() = default;

void WriteBack::Wrote(int64_t bytes) {
  if (!follows_ || bytes <= 0) return;
  written_ += bytes;
  if (written_ - settled_ >= kFlushBytes) SettleUpTo(written_);
}

void WriteBack::Settle() {
  if (follows_ && settled_ < written_) SettleUpTo(written_);
}

// A flush writes all that the file holds unwritten, so it always settles the whole file.
void WriteBack::SettleUpTo(int64_t end) {
  if (faults::Armed()) [[unlikely]]
    faults::StrikeIfDue(FileOperation::kSync, file_->Path());
  if (!::FlushFileBuffers(Win32Handle(*file_))) ThrowLastError(file_->Path());
  settled_ = end;
}

void WriteBack::Finish() { file_->Sync(); }

void WriteBack::FinishSynced() { file_->Sync(); }

}  // namespace parvenel

#include "platform/files.h"

#include <utility>

#include "platform/fault_hooks.h"
#include "platform/file_error.h"

// The parts of files.h that every system shares; the rest is in files_<system>.cpp.

namespace parvenel {

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoFileHandle)), path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (IsOpen()) Release(handle_);
    handle_ = std::exchange(other.handle_, kNoFileHandle);
    path_ = std::move(other.path_);
  }
  return *this;
}

File::~File() {
  if (IsOpen()) Release(handle_);
}

void File::Close() {
  if (!IsOpen()) return;
  const FileHandle handle = std::exchange(handle_, kNoFileHandle);
  if (faults::Armed()) [[unlikely]] {
    if (const auto error = faults::DueError(FileOperation::kClose, path_)) {
      Release(handle);
      ThrowSystemError(*error, path_);
    }
  }
  CloseReporting(handle, path_);
}

size_t File::Read(void* buffer, size_t length) {
  if (faults::Armed()) [[unlikely]]
    faults::StrikeReadIfDue(*this, length);
  return ReadRaw(buffer, length);
}

void File::Write(const void* buffer, size_t length) {
  if (faults::Armed()) [[unlikely]] {
    if (const auto cut = faults::DueWriteCut(path_, length)) {
      WriteAll(buffer, cut->BytesStored);
      ThrowSystemError(cut->ErrorNumber, path_);
    }
  }
  WriteAll(buffer, length);
}

StreamCopier::StreamCopier() = default;

void StreamCopier::Copy(File& from, File& to, int64_t count) {
  if (faults::Armed()) [[unlikely]]
    StrikeDueFaults(from, to, count);
  while (count > 0) {
    const int64_t copied = Transfer(from, to, count);
    if (copied == 0) ThrowFileEnded(from.Path());
    count -= copied;
  }
}

int64_t StreamCopier::CopySome(File& from, File& to, int64_t most) {
  if (faults::Armed()) [[unlikely]]
    StrikeDueFaults(from, to, most);
  // The kernel's copy may stop short of what it was asked, more so under load: a step is made
  // whole, so that a run pumps and reports as often whatever one call hands over.
  int64_t copied = 0;
  while (copied < most) {
    const int64_t transferred = Transfer(from, to, most - copied);
    if (transferred == 0) break;
    copied += transferred;
  }
  return copied;
}

void StreamCopier::StrikeDueFaults(File& from, File& to, int64_t count) {
  faults::StrikeReadIfDue(from, static_cast<size_t>(count));
  if (const auto cut = faults::DueWriteCut(to.Path(), static_cast<size_t>(count))) {
    for (auto left = static_cast<int64_t>(cut->BytesStored); left > 0;) {
      const int64_t copied = Transfer(from, to, left);
      if (copied == 0) break;
      left -= copied;
    }
    ThrowSystemError(cut->ErrorNumber, to.Path());
  }
}

}  // namespace parvenel

#include <algorithm>
#include <cerrno>

#include "platform/fault_hooks.h"
#include "platform/file_error.h"
#include "platform/files.h"
#include "platform/path_text.h"
#include "platform/win32_calls.h"

namespace parvenel {

namespace {

constexpr size_t kCopyBufferSize = 4 * 1024 * 1024;
// ReadFile and WriteFile count in 32 bits.
constexpr size_t kMostPerCall = size_t{1} << 30;
// Other programs hold files for a moment (a virus scanner, the search indexer, a sync client):
// a rename that they stand in the way of is tried again, after a pause that grows each time.
constexpr int kRenameAttempts = 10;
constexpr DWORD kRenamePauseMilliseconds = 25;
// The attribute that marked a volume's label in the days of FAT; no file carries it.
constexpr DWORD kVolumeLabel = 0x8;

HANDLE Win32Handle(FileHandle handle) { return reinterpret_cast<HANDLE>(handle); }
FileHandle HandleOf(HANDLE handle) { return reinterpret_cast<FileHandle>(handle); }

HANDLE OpenOrThrow(const std::string& path, DWORD access, DWORD sharing, DWORD disposition,
                   DWORD flags) {
  if (faults::Armed()) [[unlikely]]
    faults::StrikeIfDue(FileOperation::kOpen, path);
  UniqueHandle handle = OpenPath(path, access, sharing, disposition, flags);
  if (!handle.IsOpen()) ThrowLastError(path);
  return handle.Release();
}

std::optional<BY_HANDLE_FILE_INFORMATION> InformationOf(const std::string& path) {
  const UniqueHandle handle = OpenToQuery(path);
  BY_HANDLE_FILE_INFORMATION information;
  if (!handle.IsOpen() || !::GetFileInformationByHandle(handle.Get(), &information)) {
    return std::nullopt;
  }
  return information;
}

// The attributes of what `path` names, with links followed as stat() follows them.
std::optional<DWORD> AttributesOf(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const DWORD attributes = ::GetFileAttributesW(SystemPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return attributes;
  const auto information = InformationOf(path);
  if (!information) return std::nullopt;
  return information->dwFileAttributes;
}

std::optional<DirectoryEntry> EntryOf(const WIN32_FIND_DATAW& found, const std::string& folder) {
  const std::wstring_view wideName = found.cFileName;
  if (wideName == L"." || wideName == L"..") return std::nullopt;
  std::string name = Utf8Text(wideName);
  DWORD attributes = found.dwFileAttributes;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    // Links count as what they point to; one that points nowhere is not listed.
    const auto followed = AttributesOf(WithTrailingSeparator(folder) + name);
    if (!followed) return std::nullopt;
    attributes = *followed;
  }
  if ((attributes & (FILE_ATTRIBUTE_DEVICE | kVolumeLabel)) != 0) return std::nullopt;
  const bool folderEntry = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return DirectoryEntry{std::move(name), folderEntry ? EntryKind::kDirectory : EntryKind::kFile,
                        (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0};
}

}  // namespace

File File::OpenRead(const std::string& path) {
  return File(HandleOf(OpenOrThrow(path, GENERIC_READ, kReadSharing, OPEN_EXISTING,
                                   FILE_FLAG_SEQUENTIAL_SCAN)),
              path);
}

std::optional<File> File::OpenIfRegular(const std::string& path) {
  File file;
  try {
    file = OpenRead(path);
  } catch (const FileError& error) {
    if (error.ErrorNumber() == ENOENT || error.ErrorNumber() == ENOTDIR) return std::nullopt;
    // The system refuses to open a folder as a file with "access denied".
    if (error.ErrorNumber() == EACCES && DirectoryExists(path)) return std::nullopt;
    throw;
  }
  // Devices (NUL, CON, COM1) and pipes are no files to read to an end.
  if (::GetFileType(Win32Handle(file.handle_)) != FILE_TYPE_DISK) return std::nullopt;
  return file;
}

// Opening does not wait on a pipe or a device here.
std::optional<File> File::OpenRegularForReading(const std::string& path, int64_t& size) {
  File file;
  try {
    file = OpenRead(path);
  } catch (const FileError& error) {
    // The system refuses to open a folder as a file with "access denied".
    if (error.ErrorNumber() == EACCES && DirectoryExists(path)) return std::nullopt;
    throw;
  }
  if (::GetFileType(Win32Handle(file.handle_)) != FILE_TYPE_DISK) return std::nullopt;
  size = file.Size();
  return file;
}

File File::CreateOrTruncate(const std::string& path) {
  return File(HandleOf(OpenOrThrow(path, GENERIC_WRITE, kWriteSharing, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL)),
              path);
}

File File::CreateNew(const std::string& path) {
  return File(
      HandleOf(OpenOrThrow(path, GENERIC_WRITE, kWriteSharing, CREATE_NEW, FILE_ATTRIBUTE_NORMAL)),
      path);
}

int64_t File::Size() const {
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(Win32Handle(handle_), &size)) ThrowLastError(path_);
  return size.QuadPart;
}

size_t File::ReadRaw(void* buffer, size_t length) {
  DWORD got = 0;
  const auto asked = static_cast<DWORD>(std::min(length, kMostPerCall));
  if (!::ReadFile(Win32Handle(handle_), buffer, asked, &got, nullptr)) {
    // A pipe ends when its writer has gone.
    if (::GetLastError() == ERROR_BROKEN_PIPE) return 0;
    ThrowLastError(path_);
  }
  return got;
}

// Windows tells a program nothing of what its cache holds.
bool File::IsCached(int64_t, int64_t) const { return false; }

void File::WriteAll(const void* buffer, size_t length) {
  const char* bytes = static_cast<const char*>(buffer);
  while (length > 0) {
    DWORD put = 0;
    const auto asked = static_cast<DWORD>(std::min(length, kMostPerCall));
    if (!::WriteFile(Win32Handle(handle_), bytes, asked, &put, nullptr)) ThrowLastError(path_);
    bytes += put;
    length -= put;
  }
}

void File::Sync() {
  faults::SyncWatched(path_, [this] {
    // Devices (NUL, COM1) keep no cache to flush, and a pipe's flush would wait for its reader.
    if (::GetFileType(Win32Handle(handle_)) != FILE_TYPE_DISK) return;
    if (!::FlushFileBuffers(Win32Handle(handle_))) ThrowLastError(path_);
  });
}

void File::Release(FileHandle handle) noexcept { ::CloseHandle(Win32Handle(handle)); }

void File::CloseReporting(FileHandle handle, const std::string& path) {
  if (!::CloseHandle(Win32Handle(handle))) ThrowLastError(path);
}

// Windows has no call that copies a byte count between two open files: always the buffer.
int64_t StreamCopier::Transfer(File& from, File& to, int64_t most) {
  if (buffer_.empty()) buffer_.resize(kCopyBufferSize);
  const size_t got =
      from.ReadRaw(buffer_.data(), static_cast<size_t>(std::min<int64_t>(most, buffer_.size())));
  to.WriteAll(buffer_.data(), got);
  return static_cast<int64_t>(got);
}

bool FileExists(const std::string& path) {
  const auto attributes = AttributesOf(path);
  return attributes && (*attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

bool DirectoryExists(const std::string& path) {
  const auto attributes = AttributesOf(path);
  return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool DeleteFile(const std::string& path) noexcept {
  return ::DeleteFileW(SystemPath(path).c_str()) != 0;
}

bool DeleteEmptyDirectory(const std::string& path) noexcept {
  return ::RemoveDirectoryW(SystemPath(path).c_str()) != 0;
}

// Sharing and access errors are what a program holding one of the files gives (ErrnoOf makes
// them all EACCES); a due fault of the seam stands for the system's answer to one attempt.
void RenameFile(const std::string& from, const std::string& to) {
  for (int attempt = 1;; ++attempt) {
    int fault = 0;
    if (faults::Armed()) [[unlikely]]
      fault = faults::DueError(FileOperation::kRename, to).value_or(0);
    DWORD error = ERROR_SUCCESS;
    if (fault == 0) {
      // Written through: the move is on the disk when the call returns.
      if (::MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return;
      }
      error = ::GetLastError();
    }
    if ((fault != 0 ? fault : ErrnoOf(error)) != EACCES || attempt == kRenameAttempts) {
      if (fault != 0) ThrowSystemError(fault, to);
      ThrowWin32Error(error, to);
    }
    ::Sleep(kRenamePauseMilliseconds * static_cast<DWORD>(attempt));
  }
}

void SyncDirectory(const std::string& path) {
  // Nothing for the system to do (see files.h); the seam still sees the folder's turn come.
  faults::SyncWatched(path, [] {});
}

bool SameFile(const std::string& a, const std::string& b) {
  const auto first = InformationOf(a);
  const auto second = InformationOf(b);
  return first && second && first->dwVolumeSerialNumber == second->dwVolumeSerialNumber &&
         first->nFileIndexHigh == second->nFileIndexHigh &&
         first->nFileIndexLow == second->nFileIndexLow;
}

std::vector<DirectoryEntry> ListDirectory(const std::string& path) {
  if (path.empty()) ThrowWin32Error(ERROR_PATH_NOT_FOUND, path);
  WIN32_FIND_DATAW found;
  const UniqueSearch search(
      ::FindFirstFileExW(SystemPath(WithTrailingSeparator(path) + "*").c_str(), FindExInfoBasic,
                         &found, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
  std::vector<DirectoryEntry> entries;
  if (!search.IsOpen()) {
    // A drive's empty root holds not even "." and "..".
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) return entries;
    ThrowLastError(path);
  }
  do {
    if (auto entry = EntryOf(found, path)) entries.push_back(std::move(*entry));
  } while (::FindNextFileW(search.Get(), &found));
  if (::GetLastError() != ERROR_NO_MORE_FILES) ThrowLastError(path);
  return entries;
}

}  // namespace parvenel

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/fault_hooks.h"
#include "platform/file_error.h"
#include "platform/path_text.h"
#include "platform/replacement_file.h"
#include "platform/temporary_name.h"
#include "platform/win32_calls.h"

namespace parvenel {

namespace {

constexpr int kAttempts = 100;
// What the content takes over from the file it replaces (a read-only one is never replaced).
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// What `path` finally names once links (and junctions) are followed; `path` itself when it names
// no link, or one that leads nowhere.
std::string FollowLinks(const std::string& path) {
  const std::wstring wide = WideText(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return path;
  }
  const HANDLE handle =
      ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return path;
  std::wstring final(MAX_PATH, L'\0');
  DWORD length = ::GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()),
                                             VOLUME_NAME_DOS);
  if (length >= final.size()) {
    final.resize(length);
    length = ::GetFinalPathNameByHandleW(handle, final.data(), length, VOLUME_NAME_DOS);
  }
  ::CloseHandle(handle);
  if (length == 0 || length >= final.size()) return path;
  final.resize(length);
  // The system answers in its long form: \\?\C:\folder\file or \\?\UNC\server\share\file.
  if (final.starts_with(L"\\\\?\\UNC\\")) return "\\\\" + Utf8Text(final.substr(8));
  if (final.starts_with(L"\\\\?\\")) return Utf8Text(final.substr(4));
  return Utf8Text(final);
}

// Devices are written in place: \\.\COM1, and the names the system reserves in every folder
// (NUL, CON, COM1).
bool NamesADevice(const std::string& path) {
  if (path.starts_with("\\\\.\\")) return true;
  std::string name = FileNameOf(path);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  static constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
  if (std::find(kDevices.begin(), kDevices.end(), name) != kDevices.end()) return true;
  return name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) &&
         name[3] >= '1' && name[3] <= '9';
}

}  // namespace

ReplacementFile::ReplacementFile(std::string path)
    : path_(std::move(path)), target_(FollowLinks(path_)) {
  if (faults::Armed()) [[unlikely]]
    faults::StrikeIfDue(FileOperation::kOpen, path_);
  const DWORD attributes = ::GetFileAttributesW(WideText(target_).c_str());
  // What the system says to a file created over a folder or a read-only file, before anything is
  // written.
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
    ThrowWin32Error(ERROR_ACCESS_DENIED, path_);
  }
  if (NamesADevice(target_)) {
    const HANDLE handle =
        ::CreateFileW(WideText(target_).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) ThrowLastError(path_);
    file_ = File(reinterpret_cast<FileHandle>(handle), path_);
    direct_ = true;
    return;
  }
  // Hidden while it is written; named, because a file that deletes itself on close cannot be
  // renamed into place. A run that is killed leaves it behind.
  std::mt19937_64 random = SeededRandom();
  for (int attempt = 1;; ++attempt) {
    temporaryPath_ = TemporaryNameBeside(target_, random);
    const HANDLE handle = ::CreateFileW(WideText(temporaryPath_).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      file_ = File(reinterpret_cast<FileHandle>(handle), path_);
      return;
    }
    // Only a name that someone else took is worth another draw.
    const DWORD error = ::GetLastError();
    if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt == kAttempts) {
      temporaryPath_.clear();
      ThrowWin32Error(error, path_);
    }
  }
}

void ReplacementFile::Commit() {
  // On the disk before the move, which is written through: a crash soon after must find the old
  // file or the whole new one.
  file_.Sync();
  file_.Close();
  if (direct_) {
    committed_ = true;
    return;
  }
  // The replaced file's attributes, or none: the content is hidden no longer.
  const DWORD old = ::GetFileAttributesW(WideText(target_).c_str());
  const DWORD kept = old == INVALID_FILE_ATTRIBUTES ? 0 : old & kKeptAttributes;
  if (!::SetFileAttributesW(WideText(temporaryPath_).c_str(),
                            kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL)) {
    ThrowLastError(path_);
  }
  RenameFile(temporaryPath_, target_);
  committed_ = true;
  SyncDirectory(FolderOf(target_));
}

}  // namespace parvenel

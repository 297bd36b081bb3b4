#include <cstdint>
#include <vector>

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
// The name of a file's own content among its streams; the others are named ":name:$DATA".
constexpr std::wstring_view kUnnamedStream = L"::$DATA";

// What `path` finally names once links (and junctions) are followed; `path` itself when it names
// no link, or one that leads nowhere.
std::string FollowLinks(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(SystemPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return path;
  }
  const UniqueHandle handle = OpenToQuery(path);
  if (!handle.IsOpen()) return path;
  std::wstring final(MAX_PATH, L'\0');
  DWORD length = ::GetFinalPathNameByHandleW(handle.Get(), final.data(),
                                             static_cast<DWORD>(final.size()), VOLUME_NAME_DOS);
  if (length >= final.size()) {
    final.resize(length);
    length = ::GetFinalPathNameByHandleW(handle.Get(), final.data(), length, VOLUME_NAME_DOS);
  }
  if (length == 0 || length >= final.size()) return path;
  final.resize(length);
  return ShownPath(final);
}

// The replaced file's attributes (or none: the content is hidden no longer) and creation time.
void KeepAttributesAndCreationTime(HANDLE replaced, HANDLE content, const std::string& path) {
  FILE_BASIC_INFO kept{};  // times of 0 are left as they are
  kept.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  BY_HANDLE_FILE_INFORMATION old;
  if (replaced != INVALID_HANDLE_VALUE) {
    if (!::GetFileInformationByHandle(replaced, &old)) ThrowLastError(path);
    if ((old.dwFileAttributes & kKeptAttributes) != 0) {
      kept.FileAttributes = old.dwFileAttributes & kKeptAttributes;
    }
    kept.CreationTime.LowPart = old.ftCreationTime.dwLowDateTime;
    kept.CreationTime.HighPart = static_cast<LONG>(old.ftCreationTime.dwHighDateTime);
  }
  if (!::SetFileInformationByHandle(content, FileBasicInfo, &kept, sizeof kept)) {
    ThrowLastError(path);
  }
}

// What the file system of the open `file` keeps: FILE_PERSISTENT_ACLS, FILE_NAMED_STREAMS...
DWORD FileSystemFlagsOf(HANDLE file, const std::string& path) {
  DWORD flags = 0;
  if (!::GetVolumeInformationByHandleW(file, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)) {
    ThrowLastError(path);
  }
  return flags;
}

// The replaced file's access rules, as they are (inherited ones and protection included), set
// through a handle that asks for nothing else, so that the content's own needs no more than
// writing.
void KeepAccessRules(HANDLE replaced, const std::string& content, const std::string& path) {
  const SECURITY_INFORMATION what = DACL_SECURITY_INFORMATION;
  DWORD size = 0;
  ::GetKernelObjectSecurity(replaced, what, nullptr, 0, &size);
  if (size == 0) ThrowLastError(path);
  std::vector<uint8_t> descriptor(size);
  if (!::GetKernelObjectSecurity(replaced, what, descriptor.data(), size, &size)) {
    ThrowLastError(path);
  }
  const UniqueHandle rules = OpenPath(content, WRITE_DAC, kReadSharing, OPEN_EXISTING, 0);
  if (!rules.IsOpen() || !::SetKernelObjectSecurity(rules.Get(), what, descriptor.data())) {
    ThrowLastError(path);
  }
}

// The named streams of the replaced file (the mark of a download, say) copied into the content,
// each on the disk before the content's own sync.
void KeepNamedStreams(const std::string& replaced, const std::string& content,
                      const std::string& path) {
  WIN32_FIND_STREAM_DATA stream;
  const UniqueSearch search(
      ::FindFirstStreamW(SystemPath(replaced).c_str(), FindStreamInfoStandard, &stream, 0));
  if (!search.IsOpen()) {
    if (::GetLastError() == ERROR_HANDLE_EOF) return;
    ThrowLastError(path);
  }
  StreamCopier copier;
  do {
    if (stream.cStreamName == kUnnamedStream) continue;
    const std::string name = Utf8Text(stream.cStreamName);
    File from = File::OpenRead(replaced + name);
    File to = File::CreateNew(content + name);
    copier.CopySome(from, to, INT64_MAX);
    to.Sync();
    to.Close();
  } while (::FindNextStreamW(search.Get(), &stream));
}

// What ReplaceFileW keeps of the replaced file, where the file system has it: FAT keeps no
// access rules and no streams, nor do many shares.
void KeepWhatTheReplacedFileHad(const std::string& replaced, HANDLE content,
                                const std::string& contentPath, const std::string& path) {
  const UniqueHandle old = OpenPath(replaced, READ_CONTROL, kReadSharing, OPEN_EXISTING, 0);
  if (!old.IsOpen() && ::GetLastError() != ERROR_FILE_NOT_FOUND) ThrowLastError(path);
  KeepAttributesAndCreationTime(old.Get(), content, path);
  if (!old.IsOpen()) return;
  const DWORD kept = FileSystemFlagsOf(content, path);
  if ((kept & FILE_PERSISTENT_ACLS) != 0) KeepAccessRules(old.Get(), contentPath, path);
  if ((kept & FILE_NAMED_STREAMS) != 0) KeepNamedStreams(replaced, contentPath, path);
}

}  // namespace

ReplacementFile::ReplacementFile(std::string path)
    : path_(std::move(path)), target_(FollowLinks(path_)) {
  if (faults::Armed()) [[unlikely]]
    faults::StrikeIfDue(FileOperation::kOpen, path_);
  const DWORD attributes = ::GetFileAttributesW(SystemPath(target_).c_str());
  // What the system says to a file created over a folder or a read-only file, before anything is
  // written.
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
    ThrowWin32Error(ERROR_ACCESS_DENIED, path_);
  }
  // Devices (NUL, COM1, \\.\COM1) are written in place.
  if (NamesADevice(target_)) {
    UniqueHandle device =
        OpenPath(target_, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, 0);
    if (!device.IsOpen()) ThrowLastError(path_);
    file_ = File(reinterpret_cast<FileHandle>(device.Release()), path_);
    direct_ = true;
    return;
  }
  // Hidden while it is written; named, because a file that deletes itself on close cannot be
  // renamed into place. A run that is killed leaves it behind.
  std::mt19937_64 random = SeededRandom();
  for (int attempt = 1;; ++attempt) {
    temporaryPath_ = TemporaryNameBeside(target_, random);
    UniqueHandle content =
        OpenPath(temporaryPath_, GENERIC_WRITE, kWriteSharing, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN);
    if (content.IsOpen()) {
      file_ = File(reinterpret_cast<FileHandle>(content.Release()), path_);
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
  // What the replaced file had is the content's before its sync, and the sync before the move,
  // which is written through: a crash soon after must find the old file or the whole new one.
  if (!direct_) {
    KeepWhatTheReplacedFileHad(target_, reinterpret_cast<HANDLE>(file_.Handle()), temporaryPath_,
                               path_);
  }
  file_.Sync();
  file_.Close();
  if (direct_) {
    committed_ = true;
    return;
  }
  RenameFile(temporaryPath_, target_);
  committed_ = true;
  SyncDirectory(FolderOf(target_));
}

}  // namespace parvenel

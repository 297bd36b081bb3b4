#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fault_hooks.h"
#include "platform/file_descriptor_posix.h"
#include "platform/file_error.h"
#include "platform/path_text.h"
#include "platform/replacement_file.h"
#include "platform/temporary_name.h"

namespace parvenel {

namespace {

constexpr int kAttempts = 100;
constexpr int kMaxLinksFollowed = 40;

// `path` with its symbolic links followed to what they finally name, which need not exist yet.
std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < kMaxLinksFollowed; ++hop) {
    struct stat info;
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string target(static_cast<size_t>(info.st_size) + 1, '\0');
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length < 0) ThrowSystemError(errno, path);
    target.resize(static_cast<size_t>(length));
    current = target.front() == kPathSeparator ? target
                                               : WithTrailingSeparator(FolderOf(current)) + target;
  }
  ThrowSystemError(ELOOP, path);
}

// File systems without unnamed files say so with these.
bool NoUnnamedFiles(int errorNumber) {
  return errorNumber == EOPNOTSUPP || errorNumber == EISDIR || errorNumber == EINVAL;
}

// An unnamed file in `folder`, or -1 where the file system has none.
int OpenUnnamed(const std::string& folder, unsigned mode, const std::string& path) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0 && !NoUnnamedFiles(errno)) ThrowSystemError(errno, path);
  return fd;
}

// A new file with a hidden name beside `target`, which `temporaryPath` receives.
int OpenNamed(const std::string& target, unsigned mode, const std::string& path,
              std::string& temporaryPath) {
  std::mt19937_64 random = SeededRandom();
  for (int attempt = 1;; ++attempt) {
    temporaryPath = TemporaryNameBeside(target, random);
    const int fd =
        ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    // Only a name that someone else took is worth another draw.
    if (errno != EEXIST || attempt == kAttempts) {
      const int error = errno;
      temporaryPath.clear();
      ThrowSystemError(error, path);
    }
  }
}

// Gives the unnamed file `fd` a hidden name of its own beside `target` and returns it.
std::string LinkUnnamed(int fd, const std::string& target, const std::string& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  std::mt19937_64 random = SeededRandom();
  for (int attempt = 1;; ++attempt) {
    std::string name = TemporaryNameBeside(target, random);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return name;
    }
    if (errno != EEXIST || attempt == kAttempts) ThrowSystemError(errno, path);
  }
}

}  // namespace

ReplacementFile::ReplacementFile(std::string path)
    : path_(std::move(path)), target_(FollowLinks(path_)) {
  if (faults::Armed()) [[unlikely]]
    faults::StrikeIfDue(FileOperation::kOpen, path_);
  struct stat info;
  const bool exists = ::stat(target_.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) ThrowSystemError(EISDIR, path_);
  if (exists && !S_ISREG(info.st_mode)) {
    // Replacing a FIFO or a device by a regular file would break what it is for.
    const int fd = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) ThrowSystemError(errno, path_);
    file_ = File(fd, path_);
    direct_ = true;
    return;
  }
  // A replaced file's bits from the start, so that its content is never more readable than it.
  const unsigned mode = exists ? (info.st_mode & 0777) : 0666;
  const int unnamed = OpenUnnamed(FolderOf(target_), mode, path_);
  unnamed_ = unnamed >= 0;
  file_ = File(unnamed_ ? unnamed : OpenNamed(target_, mode, path_, temporaryPath_), path_);
  // The umask may have taken bits that the replaced file had.
  if (exists && ::fchmod(Fd(file_), mode) != 0) {
    ThrowSystemError(errno, path_);
  }
}

void ReplacementFile::Commit() {
  // On the disk before any name leads to it: a crash soon after must find the old file or the
  // whole new one, never a name on an empty or partial file.
  file_.Sync();
  if (direct_) {
    file_.Close();
    committed_ = true;
    return;
  }
  // A name for the content only now that it is complete; rename() then replaces in one step.
  if (unnamed_) temporaryPath_ = LinkUnnamed(Fd(file_), target_, path_);
  file_.Close();
  RenameFile(temporaryPath_, target_);
  committed_ = true;
  SyncDirectory(FolderOf(target_));
}

}  // namespace parvenel

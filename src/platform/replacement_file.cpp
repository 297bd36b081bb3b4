#include "platform/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/fault_hooks.h"
#include "platform/file_error.h"
#include "platform/path_text.h"

namespace parvenel {

namespace {

constexpr int kAttempts = 100;
constexpr int kMaxLinksFollowed = 40;
// Keeps "." + name + ".parvenel-XXXXXX" within the 255 bytes a file name may have.
constexpr size_t kNameBytesKept = 200;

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

std::string HiddenNameBeside(const std::string& target, std::mt19937_64& random) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  std::string name = WithTrailingSeparator(FolderOf(target));
  name += '.';
  name += FileNameOf(target).substr(0, kNameBytesKept);
  name += ".parvenel-";
  for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
  return name;
}

std::mt19937_64 SeededRandom() { return std::mt19937_64(std::random_device()()); }

// File systems without unnamed files say so with these.
bool NoUnnamedFiles(int errorNumber) {
  return errorNumber == EOPNOTSUPP || errorNumber == EISDIR || errorNumber == EINVAL;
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
  const std::string folder = FolderOf(target_);
  OpenUnnamed(folder, mode);
  if (!file_.IsOpen()) OpenNamed(mode);
  // The umask may have taken bits that the replaced file had.
  if (exists && ::fchmod(file_.Descriptor(), mode) != 0) ThrowSystemError(errno, path_);
}

void ReplacementFile::OpenUnnamed(const std::string& folder, unsigned mode) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) {
    if (!NoUnnamedFiles(errno)) ThrowSystemError(errno, path_);
    return;
  }
  file_ = File(fd, path_);
  unnamed_ = true;
}

void ReplacementFile::OpenNamed(unsigned mode) {
  std::mt19937_64 random = SeededRandom();
  for (int attempt = 1;; ++attempt) {
    temporaryPath_ = HiddenNameBeside(target_, random);
    const int fd =
        ::open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      file_ = File(fd, path_);
      return;
    }
    // Only a name that someone else took is worth another draw.
    if (errno != EEXIST || attempt == kAttempts) {
      const int error = errno;
      temporaryPath_.clear();
      ThrowSystemError(error, path_);
    }
  }
}

std::string ReplacementFile::LinkUnnamed() {
  const std::string self = "/proc/self/fd/" + std::to_string(file_.Descriptor());
  std::mt19937_64 random = SeededRandom();
  for (int attempt = 1;; ++attempt) {
    std::string name = HiddenNameBeside(target_, random);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return name;
    }
    if (errno != EEXIST || attempt == kAttempts) ThrowSystemError(errno, path_);
  }
}

ReplacementFile::~ReplacementFile() {
  if (committed_) return;
  file_ = File();
  if (!temporaryPath_.empty()) DeleteFile(temporaryPath_);
}

void ReplacementFile::Commit() {
  if (!direct_) {
    // A name for the content only now that it is complete; rename() then replaces in one step.
    if (unnamed_) temporaryPath_ = LinkUnnamed();
  }
  file_.Close();
  if (!direct_) RenameFile(temporaryPath_, target_);
  committed_ = true;
}

}  // namespace parvenel

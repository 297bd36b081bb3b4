#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "platform/fault_hooks.h"
#include "platform/file_error.h"
#include "platform/files.h"
#include "platform/interrupted_waits.h"

namespace parvenel {

namespace {

constexpr size_t kFallbackBufferSize = 4 * 1024 * 1024;

int Fd(FileHandle handle) { return static_cast<int>(handle); }

// A call that a signal cut short goes on, unless the signal was a stop (InterruptWaits).
bool GoesOnAfter(int errorNumber) { return errorNumber == EINTR && !WaitsInterrupted(); }

// Whether the page cache holds every page of [begin, end) of the file. cachestat() (Linux 6.5)
// only looks: a read of memory alone (RWF_NOWAIT) that finds a page missing starts reading ahead
// from the disk, which would move a disk's head between the runs of the device's one reader, and
// tmpfs refuses such reads while it holds everything in memory.
bool AllCached(int fd, int64_t begin, int64_t end) {
  struct {
    uint64_t Offset, Length;
  } range{static_cast<uint64_t>(begin), static_cast<uint64_t>(end - begin)};
  struct {
    uint64_t Cached, Dirty, Writeback, Evicted, RecentlyEvicted;
  } pages{};
  constexpr long kCachestat = 451;  // the same on every architecture; glibc has no wrapper yet
  if (::syscall(kCachestat, fd, &range, &pages, 0) != 0) return false;
  const int64_t page = ::sysconf(_SC_PAGESIZE);
  const auto spanned = static_cast<uint64_t>((end + page - 1) / page - begin / page);
  return pages.Cached >= spanned;
}

int OpenOrThrow(const std::string& path, int flags) {
  if (faults::Armed()) [[unlikely]]
    faults::StrikeIfDue(FileOperation::kOpen, path);
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && GoesOnAfter(errno));
  if (fd < 0) ThrowSystemError(errno, path);
  return fd;
}

// Pipes, terminals and other special files have nothing to sync, and fsync() says so with these.
bool CannotBeSynced(int fd, int errorNumber) {
  struct stat info;
  return (errorNumber == EINVAL || errorNumber == EROFS) && ::fstat(fd, &info) == 0 &&
         !S_ISREG(info.st_mode) && !S_ISBLK(info.st_mode);
}

bool StatIs(const std::string& path, mode_t kind) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

// Kernels and file systems that cannot copy between these two files say so with these.
bool KernelRefusedCopy(int errorNumber) {
  return errorNumber == EXDEV || errorNumber == ENOSYS || errorNumber == EINVAL ||
         errorNumber == EOPNOTSUPP || errorNumber == EBADF;
}

}  // namespace

File File::OpenRead(const std::string& path) {
  const int fd = OpenOrThrow(path, O_RDONLY);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return File(fd, path);
}

std::optional<File> File::OpenIfRegular(const std::string& path) {
  // O_NONBLOCK keeps a FIFO from holding the open until a writer comes; regular files ignore it.
  File file;
  try {
    file = File(OpenOrThrow(path, O_RDONLY | O_NONBLOCK), path);
  } catch (const FileError& error) {
    if (error.ErrorNumber() == ENOENT || error.ErrorNumber() == ENOTDIR) return std::nullopt;
    throw;
  }
  const int fd = Fd(file.handle_);
  struct stat info;
  if (::fstat(fd, &info) != 0) ThrowSystemError(errno, path);
  if (!S_ISREG(info.st_mode)) return std::nullopt;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return file;
}

std::optional<File> File::OpenRegularForReading(const std::string& path, int64_t& size) {
  // O_NONBLOCK keeps a FIFO from holding the open until a writer comes; reads of regular files
  // ignore it, so it stays: clearing it would cost two calls for every file.
  File file(OpenOrThrow(path, O_RDONLY | O_NONBLOCK), path);
  struct stat info;
  if (::fstat(Fd(file.handle_), &info) != 0) ThrowSystemError(errno, path);
  if (!S_ISREG(info.st_mode)) return std::nullopt;
  size = info.st_size;
  return file;
}

File File::CreateOrTruncate(const std::string& path) {
  return File(OpenOrThrow(path, O_WRONLY | O_CREAT | O_TRUNC), path);
}

File File::CreateNew(const std::string& path) {
  return File(OpenOrThrow(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW), path);
}

int64_t File::Size() const {
  struct stat info;
  if (::fstat(Fd(handle_), &info) != 0) ThrowSystemError(errno, path_);
  return info.st_size;
}

size_t File::ReadRaw(void* buffer, size_t length) {
  for (;;) {
    const ssize_t got = ::read(Fd(handle_), buffer, length);
    if (got >= 0) return static_cast<size_t>(got);
    if (!GoesOnAfter(errno)) ThrowSystemError(errno, path_);
  }
}

bool File::IsCached(int64_t offset, int64_t length) const {
  return length <= 0 || AllCached(Fd(handle_), offset, offset + length);
}

void File::WriteAll(const void* buffer, size_t length) {
  const char* bytes = static_cast<const char*>(buffer);
  while (length > 0) {
    const ssize_t put = ::write(Fd(handle_), bytes, length);
    if (put < 0) {
      if (GoesOnAfter(errno)) continue;
      ThrowSystemError(errno, path_);
    }
    bytes += put;
    length -= static_cast<size_t>(put);
    // A stop cuts a write to a FIFO that nobody reads short after what fitted in.
    if (length > 0 && WaitsInterrupted()) ThrowSystemError(EINTR, path_);
  }
}

void File::Sync() {
  faults::SyncWatched(path_, [this] {
    if (::fdatasync(Fd(handle_)) != 0 && !CannotBeSynced(Fd(handle_), errno)) {
      ThrowSystemError(errno, path_);
    }
  });
}

void File::Release(FileHandle handle) noexcept { ::close(Fd(handle)); }

void File::CloseReporting(FileHandle handle, const std::string& path) {
  // Linux closes the descriptor even when close() reports an error, so it is never retried.
  if (::close(Fd(handle)) != 0 && errno != EINTR) ThrowSystemError(errno, path);
}

int64_t StreamCopier::Transfer(File& from, File& to, int64_t most) {
  while (kernelCopy_) {
    const ssize_t copied = ::copy_file_range(Fd(from.Handle()), nullptr, Fd(to.Handle()), nullptr,
                                             static_cast<size_t>(most), 0);
    if (copied > 0) return copied;
    // The kernel's end is not always the file's (files of /proc report none), and its errors do
    // not say which file failed: the buffer below finds out either.
    if (copied == 0 || errno != EINTR) {
      if (copied < 0 && KernelRefusedCopy(errno)) kernelCopy_ = false;
      break;
    }
  }
  if (buffer_.empty()) buffer_.resize(kFallbackBufferSize);
  const size_t got =
      from.ReadRaw(buffer_.data(), static_cast<size_t>(std::min<int64_t>(most, buffer_.size())));
  to.WriteAll(buffer_.data(), got);
  return static_cast<int64_t>(got);
}

bool FileExists(const std::string& path) { return StatIs(path, S_IFREG); }

bool DirectoryExists(const std::string& path) { return StatIs(path, S_IFDIR); }

bool DeleteFile(const std::string& path) noexcept { return ::unlink(path.c_str()) == 0; }

bool DeleteEmptyDirectory(const std::string& path) noexcept { return ::rmdir(path.c_str()) == 0; }

void RenameFile(const std::string& from, const std::string& to) {
  if (faults::Armed()) [[unlikely]]
    faults::StrikeIfDue(FileOperation::kRename, to);
  if (std::rename(from.c_str(), to.c_str()) != 0) ThrowSystemError(errno, to);
}

void SyncDirectory(const std::string& path) {
  faults::SyncWatched(path, [&path] {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) ThrowSystemError(errno, path);
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // EINVAL: a file system that cannot sync a folder, which then keeps its entries no better.
    if (synced != 0 && error != EINVAL) ThrowSystemError(error, path);
  });
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::vector<DirectoryEntry> ListDirectory(const std::string& path) {
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) ThrowSystemError(errno, path);
  std::vector<DirectoryEntry> entries;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN || type == DT_LNK) {
      // Links count as what they point to.
      const std::string full = path + "/" + name;
      type = FileExists(full) ? DT_REG : DirectoryExists(full) ? DT_DIR : DT_UNKNOWN;
    }
    if (type != DT_REG && type != DT_DIR) continue;
    entries.push_back(
        {name, type == DT_REG ? EntryKind::kFile : EntryKind::kDirectory, name.front() == '.'});
  }
  ::closedir(dir);
  return entries;
}

}  // namespace parvenel

// A disk that seeks, simulated: a FUSE file system that shows the files of a folder read-only and
// serves every read as one head would, one at a time, charging the time to move to the read's
// place unless it goes on where the last read ended, and the time to carry its bytes.
// Usage: seeking_disk FOLDER SEEK_MS MB_PER_S MOUNT_POINT [FUSE options, e.g. -f]
#define FUSE_USE_VERSION 31
#include <dirent.h>
#include <fcntl.h>
#include <fuse3/fuse.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Disk {
  std::string folder;
  std::chrono::nanoseconds seek{};
  double bytesPerSecond = 0;
  // The head: which file it is over and where the last read there ended.
  std::mutex head;
  uint64_t file = UINT64_MAX;
  off_t end = -1;
  uint64_t reads = 0;
  uint64_t seeks = 0;
};

Disk disk;

std::string Backing(const char* path) { return disk.folder + path; }

int GetAttributes(const char* path, struct stat* info, fuse_file_info*) {
  if (::lstat(Backing(path).c_str(), info) != 0) return -errno;
  info->st_mode &= ~0222;
  return 0;
}

int ReadFolder(const char* path, void* entries, fuse_fill_dir_t fill, off_t, fuse_file_info*,
               fuse_readdir_flags) {
  DIR* folder = ::opendir(Backing(path).c_str());
  if (folder == nullptr) return -errno;
  while (const dirent* entry = ::readdir(folder)) {
    fill(entries, entry->d_name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
  }
  ::closedir(folder);
  return 0;
}

int Open(const char* path, fuse_file_info* file) {
  if ((file->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
  const int fd = ::open(Backing(path).c_str(), O_RDONLY);
  if (fd < 0) return -errno;
  file->fh = static_cast<uint64_t>(fd);
  // Dropped from the kernel's cache at every open, so that each round reads through the disk.
  file->keep_cache = 0;
  return 0;
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* file) {
  const std::lock_guard lock(disk.head);
  struct stat info;
  ::fstat(static_cast<int>(file->fh), &info);
  const bool seeks = info.st_ino != disk.file || offset != disk.end;
  const ssize_t got = ::pread(static_cast<int>(file->fh), buffer, size, offset);
  if (got < 0) return -errno;
  const auto carry = std::chrono::nanoseconds(
      static_cast<int64_t>(1e9 * static_cast<double>(got) / disk.bytesPerSecond));
  std::this_thread::sleep_for(carry + (seeks ? disk.seek : std::chrono::nanoseconds(0)));
  disk.file = info.st_ino;
  disk.end = offset + got;
  ++disk.reads;
  disk.seeks += seeks;
  return static_cast<int>(got);
}

// At unmount: what the disk did, for the benchmark to show.
void Destroy(void*) {
  std::fprintf(stderr, "seeking_disk: %llu reads, %llu of them after a seek\n",
               static_cast<unsigned long long>(disk.reads),
               static_cast<unsigned long long>(disk.seeks));
}

int Release(const char*, fuse_file_info* file) {
  ::close(static_cast<int>(file->fh));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s FOLDER SEEK_MS MB_PER_S MOUNT_POINT [FUSE options]\n", argv[0]);
    return 2;
  }
  disk.folder = argv[1];
  disk.seek = std::chrono::microseconds(static_cast<int64_t>(1000 * std::atof(argv[2])));
  disk.bytesPerSecond = 1e6 * std::atof(argv[3]);
  std::vector<char*> fuseArguments = {argv[0]};
  fuseArguments.insert(fuseArguments.end(), argv + 4, argv + argc);
  fuse_operations operations{};
  operations.getattr = GetAttributes;
  operations.readdir = ReadFolder;
  operations.open = Open;
  operations.read = Read;
  operations.release = Release;
  operations.destroy = Destroy;
  return fuse_main(static_cast<int>(fuseArguments.size()), fuseArguments.data(), &operations,
                   nullptr);
}

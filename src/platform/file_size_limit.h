// How large a file the file system of a folder holds, so that a run can refuse at its start what
// would fail part-way: FAT, the usual format of a USB stick, holds no file of 4 GiB or more.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace parvenel {

// FAT keeps a file's size in 32 bits.
inline constexpr int64_t kFatLargestFile = 0xFFFFFFFF;

struct FileSizeLimit {
  int64_t LargestFile;     // bytes
  std::string FileSystem;  // the file system's name as the system gives it: "FAT32", "vfat"
};

// The limit of the file system that holds `folder` (an existing folder), where it is one known to
// hold smaller files than any disk: FAT12, FAT16 and FAT32. Nothing for the others (exFAT, NTFS,
// ext4...) and where the system cannot tell (a FUSE file system names no format; a missing
// folder). A test's ScopedFileSizeLimit answers instead while it lives.
std::optional<FileSizeLimit> FileSizeLimitOf(const std::string& folder);

// What the system itself answers for FileSizeLimitOf; each system has its own.
std::optional<FileSizeLimit> SystemFileSizeLimitOf(const std::string& folder);

// For tests: until destruction, FileSizeLimitOf answers `limit` for every folder, as a folder on
// such a file system would. One at a time.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(std::optional<FileSizeLimit> limit);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  friend std::optional<FileSizeLimit> FileSizeLimitOf(const std::string& folder);

  std::optional<FileSizeLimit> limit_;
};

}  // namespace parvenel

// A test seam of the platform layer: makes chosen operations on chosen files fail, so that tests
// reach every error path of the engines without a mock file system. While no fault is armed the
// file operations pay one predictable branch for it.
#pragma once

#include <cerrno>
#include <functional>
#include <string>

namespace parvenel {

enum class FileOperation {
  kOpen,          // opening or creating a file fails with the error
  kRead,          // a read fails with the error
  kShortRead,     // the file is cut short at the read: it gets fewer bytes than asked, then the end
  kWrite,         // a write fails with the error, storing nothing
  kFullDisk,      // a write stores half of its bytes, then fails with ENOSPC
  kClose,         // closing reports the error; the file is closed all the same
  kRename,        // putting a file in place under a name fails; nothing is renamed
  kCreateFolder,  // creating a folder fails with the error
  kSync,          // syncing a file or a folder fails with the error; what was written may be lost
};

// The paths a fault aims at.
struct FaultTarget {
  // Paths ending in `suffix`: "/Part02", "out.bin". A "/" in it stands for any of the system's
  // separators, so that one fault table serves every system.
  static FaultTarget EndingWith(std::string suffix) { return {std::move(suffix), false}; }
  // Exactly this path, as the engine spells it.
  static FaultTarget Exactly(std::string path) { return {std::move(path), true}; }

  bool Matches(const std::string& path) const;

  std::string Text;
  bool Exact;
};

class ScopedFileFault {
 public:
  // From now on until destruction, the `nth` (1-based) `operation` on a path that `target`
  // matches fails with `errorNumber` (ENOSPC for kFullDisk, which ignores it; none for
  // kShortRead). A rename is aimed at by the name the file is put at. Faults armed together
  // count their operations each on their own.
  ScopedFileFault(FileOperation operation, FaultTarget target, int nth = 1, int errorNumber = EIO);
  ~ScopedFileFault();
  ScopedFileFault(const ScopedFileFault&) = delete;
  ScopedFileFault& operator=(const ScopedFileFault&) = delete;

  // True once the fault has struck.
  bool Struck() const { return struck_; }

 private:
  friend class FaultRegistry;

  FileOperation operation_;
  FaultTarget target_;
  int remaining_;
  int errorNumber_;
  bool struck_ = false;
};

// Until destruction, every sync of a file or a folder that succeeds, on any thread, is reported to
// `synced` with the path as the engine spells it, right after the sync.
class ScopedSyncWatch {
 public:
  explicit ScopedSyncWatch(std::function<void(const std::string& path)> synced);
  ~ScopedSyncWatch();
  ScopedSyncWatch(const ScopedSyncWatch&) = delete;
  ScopedSyncWatch& operator=(const ScopedSyncWatch&) = delete;

 private:
  friend class FaultRegistry;

  std::function<void(const std::string&)> synced_;
};

// Until destruction, each path that the Windows layer hands to the system's calls is reported to
// `handed`, on any thread, in the form the system gets it (UTF-8 of "\\?\C:\..."). The POSIX
// layer hands the system every path as the engines spell it, and reports none.
class ScopedSystemPathWatch {
 public:
  explicit ScopedSystemPathWatch(std::function<void(const std::string& systemPath)> handed);
  ~ScopedSystemPathWatch();
  ScopedSystemPathWatch(const ScopedSystemPathWatch&) = delete;
  ScopedSystemPathWatch& operator=(const ScopedSystemPathWatch&) = delete;

 private:
  friend class FaultRegistry;

  std::function<void(const std::string&)> handed_;
};

}  // namespace parvenel

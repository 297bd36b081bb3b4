#include "platform/file_faults.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/fault_hooks.h"
#include "platform/file_error.h"
#include "platform/path_text.h"

namespace parvenel {

namespace faults {
std::atomic<int> armedCount{0};
}  // namespace faults

// The armed faults and sync watches, shared by every thread that does file operations.
class FaultRegistry {
 public:
  static void Arm(ScopedFileFault* fault) { Enlist(faults_, fault); }
  static void Disarm(ScopedFileFault* fault) { Delist(faults_, fault); }
  static void Watch(ScopedSyncWatch* watch) { Enlist(watches_, watch); }
  static void Unwatch(ScopedSyncWatch* watch) { Delist(watches_, watch); }
  static void Watch(ScopedSystemPathWatch* watch) { Enlist(pathWatches_, watch); }
  static void Unwatch(ScopedSystemPathWatch* watch) { Delist(pathWatches_, watch); }

  static void ReportSynced(const std::string& path) {
    Report(watches_, &ScopedSyncWatch::synced_, path);
  }
  static void ReportSystemPath(const std::string& path) {
    Report(pathWatches_, &ScopedSystemPathWatch::handed_, path);
  }

  // Counts this operation against every fault aimed at it; returns the fault that strikes now.
  static const ScopedFileFault* Strike(FileOperation operation, const std::string& path) {
    const std::lock_guard lock(mutex_);
    const ScopedFileFault* struck = nullptr;
    for (ScopedFileFault* fault : faults_) {
      if (!SameKind(fault->operation_, operation) || !fault->target_.Matches(path)) continue;
      if (--fault->remaining_ == 0 && struck == nullptr) {
        fault->struck_ = true;
        struck = fault;
      }
    }
    return struck;
  }

  static FileOperation OperationOf(const ScopedFileFault& fault) { return fault.operation_; }
  static int ErrorOf(const ScopedFileFault& fault) { return fault.errorNumber_; }

 private:
  // A short read is a kind of read, a full disk a kind of write.
  static FileOperation Kind(FileOperation operation) {
    if (operation == FileOperation::kShortRead) return FileOperation::kRead;
    if (operation == FileOperation::kFullDisk) return FileOperation::kWrite;
    return operation;
  }
  static bool SameKind(FileOperation a, FileOperation b) { return Kind(a) == Kind(b); }

  // Outside the lock, so that a watch may do file operations of its own.
  template <typename Watch>
  static void Report(const std::vector<Watch*>& watches,
                     std::function<void(const std::string&)> Watch::*told,
                     const std::string& path) {
    std::vector<std::function<void(const std::string&)>> tell;
    {
      const std::lock_guard lock(mutex_);
      for (const Watch* watch : watches) tell.push_back(watch->*told);
    }
    for (const auto& report : tell) report(path);
  }

  template <typename Item>
  static void Enlist(std::vector<Item*>& items, Item* item) {
    const std::lock_guard lock(mutex_);
    items.push_back(item);
    CountArmed();
  }

  template <typename Item>
  static void Delist(std::vector<Item*>& items, Item* item) {
    const std::lock_guard lock(mutex_);
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
    CountArmed();
  }

  static void CountArmed() {
    faults::armedCount.store(
        static_cast<int>(faults_.size() + watches_.size() + pathWatches_.size()),
        std::memory_order_relaxed);
  }

  static inline std::mutex mutex_;
  static inline std::vector<ScopedFileFault*> faults_;
  static inline std::vector<ScopedSyncWatch*> watches_;
  static inline std::vector<ScopedSystemPathWatch*> pathWatches_;
};

bool FaultTarget::Matches(const std::string& path) const {
  if (Exact) return path == Text;
  if (path.size() < Text.size()) return false;
  const auto same = [](char inText, char inPath) {
    return inPath == inText ||
           (inText == '/' && kPathSeparators.find(inPath) != std::string_view::npos);
  };
  return std::equal(Text.begin(), Text.end(), path.end() - Text.size(), same);
}

ScopedFileFault::ScopedFileFault(FileOperation operation, FaultTarget target, int nth,
                                 int errorNumber)
    : operation_(operation),
      target_(std::move(target)),
      remaining_(nth),
      errorNumber_(operation == FileOperation::kFullDisk ? ENOSPC : errorNumber) {
  FaultRegistry::Arm(this);
}

ScopedFileFault::~ScopedFileFault() { FaultRegistry::Disarm(this); }

ScopedSyncWatch::ScopedSyncWatch(std::function<void(const std::string& path)> synced)
    : synced_(std::move(synced)) {
  FaultRegistry::Watch(this);
}

ScopedSyncWatch::~ScopedSyncWatch() { FaultRegistry::Unwatch(this); }

ScopedSystemPathWatch::ScopedSystemPathWatch(
    std::function<void(const std::string& systemPath)> handed)
    : handed_(std::move(handed)) {
  FaultRegistry::Watch(this);
}

ScopedSystemPathWatch::~ScopedSystemPathWatch() { FaultRegistry::Unwatch(this); }

namespace faults {

std::optional<int> DueError(FileOperation operation, const std::string& path) {
  const ScopedFileFault* fault = FaultRegistry::Strike(operation, path);
  if (fault == nullptr) return std::nullopt;
  return FaultRegistry::ErrorOf(*fault);
}

void StrikeIfDue(FileOperation operation, const std::string& path) {
  if (const auto error = DueError(operation, path)) ThrowSystemError(*error, path);
}

void StrikeReadIfDue(const File& file, size_t length) {
  const ScopedFileFault* fault = FaultRegistry::Strike(FileOperation::kRead, file.Path());
  if (fault == nullptr) return;
  if (FaultRegistry::OperationOf(*fault) == FileOperation::kRead) {
    ThrowSystemError(FaultRegistry::ErrorOf(*fault), file.Path());
  }
  CutShort(file, length);
}

std::optional<WriteCut> DueWriteCut(const std::string& path, size_t length) {
  const ScopedFileFault* fault = FaultRegistry::Strike(FileOperation::kWrite, path);
  if (fault == nullptr) return std::nullopt;
  const bool fullDisk = FaultRegistry::OperationOf(*fault) == FileOperation::kFullDisk;
  return WriteCut{fullDisk ? length / 2 : 0, FaultRegistry::ErrorOf(*fault)};
}

void ReportSynced(const std::string& path) { FaultRegistry::ReportSynced(path); }

void ReportSystemPath(const std::string& systemPath) {
  FaultRegistry::ReportSystemPath(systemPath);
}

}  // namespace faults

}  // namespace parvenel

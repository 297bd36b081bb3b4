#include "platform/file_size_limit.h"

#include <atomic>
#include <utility>

namespace parvenel {

namespace {

std::atomic<const ScopedFileSizeLimit*> armedLimit{nullptr};

}  // namespace

std::optional<FileSizeLimit> FileSizeLimitOf(const std::string& folder) {
  if (const ScopedFileSizeLimit* armed = armedLimit.load()) return armed->limit_;
  return SystemFileSizeLimitOf(folder);
}

ScopedFileSizeLimit::ScopedFileSizeLimit(std::optional<FileSizeLimit> limit)
    : limit_(std::move(limit)) {
  armedLimit.store(this);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() { armedLimit.store(nullptr); }

}  // namespace parvenel

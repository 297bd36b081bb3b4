// Digests of whole files read through one block of memory that lives as long as the reader, so
// that a thread digesting many files keeps one buffer for all of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "md5/md5.h"
#include "platform/files.h"

namespace parvenel {

class Md5FileReader {
 public:
  // Told the count of bytes each read brought; returning false abandons the file.
  using ReadObserver = std::function<bool(size_t bytes)>;

  Md5FileReader();

  // The digest of everything in the file at `path`, as Md5OfFile gives it, or nothing when
  // `observer` abandoned the file. Raises FileError as Md5OfFile does.
  std::optional<Md5Digest> Digest(const std::string& path, const ReadObserver& observer = {});

  // The same for `file`, from its current position to its end.
  std::optional<Md5Digest> Digest(File& file, const ReadObserver& observer = {});

 private:
  std::unique_ptr<uint8_t[]> block_;
};

}  // namespace parvenel

// Digests of whole files, read to their end in blocks of kDigestReadBytes (so memory does not grow
// with the file, and a mapping's SIGBUS cannot happen) through one block of memory that lives as
// long as the reader, so that a thread digesting many files keeps one buffer for all of them.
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

  // The digest of everything in the file at `path`, of any size, or nothing when `observer`
  // abandoned the file. A file that cannot be opened or read (missing, a folder, no permission, a
  // read error) raises FileError with the system's reason, and so does one that ends before the
  // size it had when it was opened: there is no digest for bytes that were not read.
  std::optional<Md5Digest> Digest(const std::string& path, const ReadObserver& observer = {});

  // The same for `file`, from its current position to its end.
  std::optional<Md5Digest> Digest(File& file, const ReadObserver& observer = {});

 private:
  std::unique_ptr<uint8_t[]> block_;
};

// Told how many bytes have been digested so far.
using Md5StepHandler = std::function<void(int64_t bytesDigested)>;

// The digest of `file` from its current position to its end, by a reader of its own, with
// `afterStep` (when set) called each time another `stepBytes` have been digested, before the next
// read. Raises as Md5FileReader::Digest; an exception from `afterStep` passes on.
Md5Digest Md5OfOpenFile(File& file, int64_t stepBytes, const Md5StepHandler& afterStep);

}  // namespace parvenel

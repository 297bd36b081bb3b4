// Views of a file's bytes mapped straight from the system's cache, read with no copy, and reads
// of them that survive the file shrinking under them (another program truncating it). Linux maps;
// Windows answers that it does not, and its files are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/files.h"

namespace parvenel {

// A read-only view of part of an open file, unmapped when it goes out of scope. Its pages count
// towards the process's resident memory while it lives.
class FileMapping {
 public:
  // Whether this system maps files for reading.
  static bool Supported();
  // What a view's offset is a multiple of: a page.
  static int64_t Grain();
  // Maps `length` bytes of `file` from `offset` (a multiple of Grain()) and brings them into
  // memory before it returns, in one call rather than a fault every few pages. The system maps a
  // file's large pages whole wherever the view holds them: the view's length bounds what it adds to
  // the resident memory. The fault seam counts the mapping as a read of the bytes. Raises
  // FileError: the one of ThrowFileEnded when the file no longer holds them, a seam's fault, the
  // system's reason.
  static FileMapping Map(const File& file, int64_t offset, size_t length);

  FileMapping() = default;
  FileMapping(FileMapping&& other) noexcept;
  FileMapping& operator=(FileMapping&& other) noexcept;
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;
  ~FileMapping();

  const uint8_t* Bytes() const { return bytes_; }
  size_t Length() const { return length_; }
  bool Holds(const void* address) const {
    const auto* byte = static_cast<const uint8_t*>(address);
    return byte >= bytes_ && byte < bytes_ + length_;
  }

 private:
  FileMapping(const uint8_t* bytes, size_t length) : bytes_(bytes), length_(length) {}

  const uint8_t* bytes_ = nullptr;
  size_t length_ = 0;
};

// Runs `read(context)`, which reads bytes of `views` and no other memory that can fault. A read
// past the end of a view's file, shrunk meanwhile, cuts `read` short where it is, without
// unwinding it (so it must hold nothing that the cut leaves wrong: no lock, nothing to destroy),
// and the index in `views` of the view it hit is returned; nothing when `read` ran to its end.
// A fault anywhere else goes to the handler there was before, as if this were not there.
std::optional<size_t> ReadMapped(std::span<const FileMapping* const> views, void (*read)(void*),
                                 void* context);

template <typename Read>
std::optional<size_t> ReadMapped(std::span<const FileMapping* const> views, Read& read) {
  return ReadMapped(
      views, [](void* context) { (*static_cast<Read*>(context))(); }, &read);
}

}  // namespace parvenel

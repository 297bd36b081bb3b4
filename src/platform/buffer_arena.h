// Memory for many read buffers at once, reserved in one block and given its pages by the system
// only as they are first touched: a buffer that reads of small files touch only at its start
// costs only those pages (no huge pages, which would give each touch 2 MiB).
#pragma once

#include <cstddef>
#include <cstdint>

namespace parvenel {

class BufferArena {
 public:
  // Reserves `bytes`; raises std::bad_alloc when the system refuses.
  explicit BufferArena(size_t bytes);
  ~BufferArena();
  BufferArena(const BufferArena&) = delete;
  BufferArena& operator=(const BufferArena&) = delete;

  uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  uint8_t* data_;
  size_t size_;
};

}  // namespace parvenel

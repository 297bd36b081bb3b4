#include <new>

#include "platform/buffer_arena.h"
#include "platform/win32_calls.h"

namespace parvenel {

// Committed memory is given its pages, zeroed, when they are first touched. Large pages would
// need a privilege that ordinary users lack.
BufferArena::BufferArena(size_t bytes) : size_(bytes) {
  void* block = ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (block == nullptr) throw std::bad_alloc();
  data_ = static_cast<uint8_t*>(block);
}

BufferArena::~BufferArena() { ::VirtualFree(data_, 0, MEM_RELEASE); }

}  // namespace parvenel

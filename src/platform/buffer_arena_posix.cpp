#include <sys/mman.h>

#include <new>

#include "platform/buffer_arena.h"

namespace parvenel {

BufferArena::BufferArena(size_t bytes) : size_(bytes) {
  void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  data_ = static_cast<uint8_t*>(block);
  // Transparent huge pages may be on for every mapping: these are touched a little at a time.
  ::madvise(data_, size_, MADV_NOHUGEPAGE);
}

BufferArena::~BufferArena() { ::munmap(data_, size_); }

}  // namespace parvenel

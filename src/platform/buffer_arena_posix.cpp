#include <sys/mman.h>

#include <new>

#include "platform/buffer_arena.h"

namespace parvenel {

namespace {

// Linux's transparent huge pages need a region aligned to their size.
constexpr size_t kHugePageBytes = 2 << 20;

}  // namespace

BufferArena::BufferArena(size_t bytes) : size_(bytes) {
  const size_t reserved = bytes + kHugePageBytes;
  void* block =
      ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  // Keep the aligned part and give the rest back.
  const auto start = reinterpret_cast<uintptr_t>(block);
  const uintptr_t aligned = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
  if (aligned > start) ::munmap(block, aligned - start);
  const size_t after = start + reserved - (aligned + bytes);
  if (after > 0) ::munmap(reinterpret_cast<void*>(aligned + bytes), after);
  data_ = reinterpret_cast<uint8_t*>(aligned);
  // Only advice: a system without huge pages, or none free, gives ordinary ones.
  ::madvise(data_, size_, MADV_HUGEPAGE);
}

BufferArena::~BufferArena() { ::munmap(data_, size_); }

}  // namespace parvenel

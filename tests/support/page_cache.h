// What the page cache holds of a file, and taking it out, for tests of reads that come from memory
// or from the disk. Linux only.
#pragma once

#include <cstdint>
#include <string>

namespace parvenel::test_support {

// The bytes of the first `size` of the file that are in the page cache.
int64_t CachedBytes(const std::string& path, int64_t size);

// Puts the file's bytes from `offset` on (to its end when `length` is 0) on the disk and takes
// them out of the page cache, so that reading them waits on the disk.
void DropFromPageCache(const std::string& path, int64_t offset = 0, int64_t length = 0);

// Whether the kernel can say what its cache holds without reading (cachestat, Linux 6.5).
bool KernelTellsWhatIsCached();

// tmpfs keeps every file in memory alone: nothing can be dropped from it.
bool OnTmpfs(const std::string& path);

}  // namespace parvenel::test_support

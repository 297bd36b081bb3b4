#include "split_test_files.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace parvenel::testing {

std::string QuickRandomBytes(size_t size, uint64_t seed) {
  std::string bytes(size, '\0');
  uint64_t state = seed;
  for (size_t at = 0; at < size; at += sizeof(uint64_t)) {
    // splitmix64
    uint64_t word = (state += 0x9E3779B97F4A7C15u);
    word = (word ^ (word >> 30)) * 0xBF58476D1CE4E5B9u;
    word = (word ^ (word >> 27)) * 0x94D049BB133111EBu;
    word ^= word >> 31;
    std::memcpy(bytes.data() + at, &word, std::min(sizeof word, size - at));
  }
  return bytes;
}

std::string ReadWholeFile(const std::string& path) {
  File file = File::OpenRead(path);
  std::string content(static_cast<size_t>(file.Size()), '\0');
  size_t done = 0;
  while (done < content.size()) {
    const size_t got = file.Read(content.data() + done, content.size() - done);
    if (got == 0) break;
    done += got;
  }
  content.resize(done);
  return content;
}

}  // namespace parvenel::testing

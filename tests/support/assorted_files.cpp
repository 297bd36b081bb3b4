#include "assorted_files.h"

#ifndef _WIN32
#include "page_cache.h"
#endif

namespace parvenel::test_support {

std::vector<std::string> WriteAssortedFiles(const TempDir& dir) {
  constexpr size_t kMiB = 1 << 20;
  std::vector<size_t> lengths = {0,        1,
                                 55,       56,
                                 63,       64,
                                 65,       119,
                                 120,      (16 << 10) + 1,
                                 64 << 10, kMiB / 2 - 1,
                                 kMiB / 2, kMiB / 2 + 1,
                                 kMiB + 1, 4 * kMiB + 64,
                                 9 * kMiB};
  for (size_t i = 0; i < 40; ++i) lengths.push_back(i * 4099 % 70000);
  std::vector<std::string> contents;
  for (size_t i = 0; i < lengths.size(); ++i) {
    const std::string path = dir / ("f" + std::to_string(i));
    contents.push_back(RandomBytes(lengths[i], i));
    WriteFile(path, contents.back());
#ifndef _WIN32
    if (OnTmpfs(dir.Path())) continue;
    if (lengths[i] == 9 * kMiB) {
      DropFromPageCache(path, 9 * kMiB / 2 + 3 * 4096);
    } else if (i % 3 == 0) {
      DropFromPageCache(path);
    }
#endif
  }
  return contents;
}

}  // namespace parvenel::test_support

// Test data of some mebibytes made and read back quickly, also in the sanitizer build.
#pragma once

#include <cstdint>
#include <string>

namespace parvenel::testing {

// `size` pseudo-random bytes chosen by `seed`; no two 8-byte words of one text repeat soon,
// so a misplaced range does not go unseen.
std::string QuickRandomBytes(size_t size, uint64_t seed);

// The whole content of a file, read in large blocks.
std::string ReadWholeFile(const std::string& path);

}  // namespace parvenel::testing

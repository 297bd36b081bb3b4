// libFuzzer target: messages hashed together through every lane kernel this CPU runs, lanes
// refilled as their messages end, must each give OpenSSL's digest. The input's first bytes choose
// how many messages there are and where each ends, and cap every kernel call at a number of
// blocks, so that lanes end at different moments.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "lanes_driver.h"
#include "md5/md5_lanes.h"
#include "openssl_md5.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kCapBytes = 8;
  if (size < 1 + kCapBytes) return 0;
  const size_t count = data[0] % 40 + 1;
  if (size < 1 + kCapBytes + 2 * count) return 0;
  const uint8_t* caps = data + 1;
  const uint8_t* lengths = caps + kCapBytes;
  const std::string_view bytes(reinterpret_cast<const char*>(lengths + 2 * count),
                               size - 1 - kCapBytes - 2 * count);
  // Each message is a stretch of the remaining bytes, of a length the input chooses: messages
  // may overlap, and one may run to the end.
  std::vector<std::string_view> messages;
  for (size_t i = 0; i < count; ++i) {
    const size_t start = (lengths[2 * i] * bytes.size()) / 256;
    const size_t length = lengths[2 * i + 1] == 255 ? bytes.size() : lengths[2 * i + 1] * 7u;
    messages.push_back(bytes.substr(start, length));
  }
  static const parvenel::Md5Kernels kernels;
  for (const parvenel::Md5LaneKernel& kernel : kernels.All()) {
    const std::vector<parvenel::Md5Digest> digests = parvenel::test_support::DigestThroughLanes(
        kernel, messages, [caps](size_t round) { return size_t{caps[round % kCapBytes]}; });
    for (size_t i = 0; i < count; ++i) {
      if (digests[i] != parvenel::test_support::OpenSslMd5(messages[i])) std::abort();
    }
  }
  return 0;
}

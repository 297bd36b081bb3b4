// libFuzzer target: a random buffer fed to Md5Feed in random pieces must give the digest of the
// whole buffer at once, and OpenSSL's. The first bytes of the input choose the cut points.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "md5/md5.h"
#include "openssl_md5.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kCutBytes = 8;
  if (size < kCutBytes) return 0;
  const uint8_t* cuts = data;
  const uint8_t* message = data + kCutBytes;
  const size_t length = size - kCutBytes;

  parvenel::Md5State state;
  parvenel::Md5Start(state);
  size_t done = 0;
  size_t doneThisRound = 0;
  for (size_t i = 0; done < length; i = (i + 1) % kCutBytes) {
    // Pieces of 0 to 254 bytes, and now and then the rest at once; a round of eight empty pieces
    // ends with the rest too, so that the loop always ends.
    size_t piece = cuts[i] == 255 ? length - done : std::min<size_t>(cuts[i], length - done);
    const bool lastOfRound = i == kCutBytes - 1;
    if (lastOfRound && doneThisRound + piece == 0) piece = length - done;
    parvenel::Md5Feed(state, message + done, static_cast<uint32_t>(piece));
    done += piece;
    doneThisRound = lastOfRound ? 0 : doneThisRound + piece;
  }
  const parvenel::Md5Digest fed = parvenel::Md5Finish(state);
  const std::string_view text(reinterpret_cast<const char*>(message), length);
  const parvenel::Md5Digest whole = parvenel::Md5OfText(text);
  const parvenel::Md5Digest openssl = parvenel::test_support::OpenSslMd5(text);
  if (fed != whole || whole != openssl) std::abort();
  return 0;
}

// libFuzzer target: a random buffer fed to Md5Feed in random pieces must give the digest of the
// whole buffer at once, and OpenSSL's. The first bytes of the input choose the cut points.
#include <openssl/evp.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "md5/md5.h"

namespace {

parvenel::Md5Digest OpenSslMd5(const uint8_t* data, size_t size) {
  parvenel::Md5Digest digest{};
  unsigned int length = 0;
  if (EVP_Digest(data, size, digest.data(), &length, EVP_md5(), nullptr) != 1) std::abort();
  return digest;
}

}  // namespace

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
  const parvenel::Md5Digest whole =
      parvenel::Md5OfText(std::string_view(reinterpret_cast<const char*>(message), length));
  const parvenel::Md5Digest openssl = OpenSslMd5(message, length);
  if (fed != whole || whole != openssl) std::abort();
  return 0;
}

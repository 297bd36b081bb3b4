// OpenSSL's MD5, the oracle the fuzz targets hold our digests against.
#pragma once

#include <openssl/evp.h>

#include <cstdlib>
#include <string_view>

#include "md5/md5.h"

namespace parvenel::test_support {

inline Md5Digest OpenSslMd5(std::string_view message) {
  Md5Digest digest{};
  unsigned int length = 0;
  if (EVP_Digest(message.data(), message.size(), digest.data(), &length, EVP_md5(), nullptr) != 1) {
    std::abort();
  }
  return digest;
}

}  // namespace parvenel::test_support

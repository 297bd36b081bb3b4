#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After <windows.h>, which it needs.
#include <bcrypt.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "reference_md5.h"
#include "temp_dir.h"

namespace parvenel::test_support {

namespace {

// One CNG hash computation, fed piece by piece.
class SystemMd5 {
 public:
  SystemMd5() {
    if (!BCRYPT_SUCCESS(
            ::BCryptOpenAlgorithmProvider(&algorithm_, BCRYPT_MD5_ALGORITHM, nullptr, 0)) ||
        !BCRYPT_SUCCESS(::BCryptCreateHash(algorithm_, &hash_, nullptr, 0, nullptr, 0, 0))) {
      throw std::runtime_error("the system offers no MD5");
    }
  }
  ~SystemMd5() {
    if (hash_ != nullptr) ::BCryptDestroyHash(hash_);
    if (algorithm_ != nullptr) ::BCryptCloseAlgorithmProvider(algorithm_, 0);
  }
  SystemMd5(const SystemMd5&) = delete;
  SystemMd5& operator=(const SystemMd5&) = delete;

  void Feed(const char* bytes, size_t length) {
    // CNG counts in 32 bits and takes no const input.
    auto* input = reinterpret_cast<UCHAR*>(const_cast<char*>(bytes));
    if (!BCRYPT_SUCCESS(::BCryptHashData(hash_, input, static_cast<ULONG>(length), 0))) {
      throw std::runtime_error("BCryptHashData failed");
    }
  }

  Md5Digest Finish() {
    Md5Digest digest;
    if (!BCRYPT_SUCCESS(::BCryptFinishHash(hash_, digest.data(), digest.size(), 0))) {
      throw std::runtime_error("BCryptFinishHash failed");
    }
    return digest;
  }

 private:
  BCRYPT_ALG_HANDLE algorithm_ = nullptr;
  BCRYPT_HASH_HANDLE hash_ = nullptr;
};

}  // namespace

Md5Digest ReferenceMd5(std::string_view bytes) {
  SystemMd5 md5;
  md5.Feed(bytes.data(), bytes.size());
  return md5.Finish();
}

Md5Digest ReferenceMd5OfFile(const std::string& path) {
  std::ifstream file(test_support::FileSystemPath(path), std::ios::binary);
  if (!file) throw std::runtime_error("cannot open " + path);
  SystemMd5 md5;
  std::vector<char> buffer(1 << 20);
  while (file.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || file.gcount()) {
    md5.Feed(buffer.data(), static_cast<size_t>(file.gcount()));
  }
  if (file.bad()) throw std::runtime_error("cannot read " + path);
  return md5.Finish();
}

}  // namespace parvenel::test_support

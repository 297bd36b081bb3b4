// The copy step of a join: in the kernel, or, when the joined bytes are to be digested, through a
// buffer of its own that feeds them to the digest as they are written.
#pragma once

#include <cstdint>
#include <memory>

#include "md5/md5.h"
#include "platform/files.h"

namespace parvenel {

class JoinCopier {
 public:
  // Digests what it copies only when `digest` is set.
  explicit JoinCopier(bool digest);

  // Copies up to `most` bytes and returns the count, 0 only at the end of `from`: as
  // StreamCopier::CopySome, or at most a digest buffer's worth when digesting. Failures raise
  // FileError naming the file that failed.
  int64_t CopySome(File& from, File& to, int64_t most);
  // The digest of every byte copied; only when digesting, once.
  Md5Digest Finish();

 private:
  StreamCopier kernelCopier_;
  std::unique_ptr<uint8_t[]> buffer_;  // only when digesting
  Md5State digest_;
};

}  // namespace parvenel

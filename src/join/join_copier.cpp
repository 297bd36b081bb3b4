#include "join/join_copier.h"

#include <algorithm>

namespace parvenel {

JoinCopier::JoinCopier(bool digest) {
  if (!digest) return;
  buffer_.reset(new uint8_t[kDigestReadBytes]);
  Md5Start(digest_);
}

int64_t JoinCopier::CopySome(File& from, File& to, int64_t most) {
  if (!buffer_) return kernelCopier_.CopySome(from, to, most);
  const size_t got =
      from.Read(buffer_.get(), static_cast<size_t>(std::min<int64_t>(most, kDigestReadBytes)));
  to.Write(buffer_.get(), got);
  Md5Feed(digest_, buffer_.get(), static_cast<uint32_t>(got));
  return static_cast<int64_t>(got);
}

Md5Digest JoinCopier::Finish() { return Md5Finish(digest_); }

}  // namespace parvenel

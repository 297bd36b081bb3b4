// An MD5 that is not ours, the oracle the tests hold our digests against: OpenSSL's, or on
// Windows the system's own (CNG).
#pragma once

#include <string>
#include <string_view>

#include "md5/md5.h"

namespace parvenel::test_support {

Md5Digest ReferenceMd5(std::string_view bytes);

// Streams the file through the reference in 1 MiB reads.
Md5Digest ReferenceMd5OfFile(const std::string& path);

}  // namespace parvenel::test_support

// What a split reports when it is asked for digests: the MD5 of each piece and of the whole
// source, computed from the bytes it wrote.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "md5/md5.h"

namespace parvenel {

struct PieceDigest {
  std::string Path;  // the piece's path: the result folder's followed by its name
  Md5Digest Digest;
};

struct SplitDigests {
  std::vector<PieceDigest> Pieces;  // one per piece completed, in order
  std::optional<Md5Digest> Source;  // set only when the whole source was written
};

// What the caller of a split that digests does with the digests of a completed run, before its
// closing message: writes them to a list, say, which is then on the disk before the message.
using SplitDigestsSink = std::function<void(const SplitDigests&)>;

}  // namespace parvenel

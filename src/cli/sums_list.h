// The list of a split's digests that `split --sums` writes, in md5sum's format, and the look-up
// of a digest in such a list that `join --expect @LIST` makes.
#pragma once

#include <optional>
#include <string>

#include "md5/md5.h"
#include "split/split_digests.h"

namespace parvenel::cli {

// The list's text: a line for each piece, named by its path relative to the folder of
// `listPath`, then one for the whole source under its own file name; each line ends in "\n".
// Requires digests.Source.
std::string SumsListText(const SplitDigests& digests, const std::string& sourcePath,
                         const std::string& listPath);

// The digest of the first line of the list at `listPath` that names exactly `name`; nothing when
// none does. Raises FileError when the list cannot be read.
std::optional<Md5Digest> RecordedDigest(const std::string& listPath, const std::string& name);

}  // namespace parvenel::cli

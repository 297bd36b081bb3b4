// The list of a split's digests that `split --sums` writes, in md5sum's format, and the look-up
// of a digest in such a list that `join --expect @LIST` makes.
#pragma once

#include <optional>
#include <string>

#include "md5/md5.h"
#include "platform/replacement_file.h"
#include "split/split_digests.h"

namespace parvenel::cli {

// The list's text: a line for each piece, named by its path relative to the folder of
// `listPath`, then one for the whole source under its own file name; each line ends in "\n".
// Requires digests.Source.
std::string SumsListText(const SplitDigests& digests, const std::string& sourcePath,
                         const std::string& listPath);

// The list of a split's digests on its way to `listPath`: opened before the split, so that a list
// that cannot be written stops it before any piece is made, and in place only once it completed.
class SumsListFile {
 public:
  // Opens new content for the list (a ReplacementFile: an earlier list stays as it is until
  // Commit); failures raise FileError.
  SumsListFile(std::string listPath, std::string sourcePath);

  // Writes SumsListText of `digests` and puts the list in place, on the disk under its name.
  // Raises FileError when that fails; an earlier list is then as it was.
  void Commit(const SplitDigests& digests);

 private:
  std::string listPath_;
  std::string sourcePath_;
  ReplacementFile file_;
};

// The digest of the first line of the list at `listPath` that names exactly `name`; nothing when
// none does. Raises FileError when the list cannot be read.
std::optional<Md5Digest> RecordedDigest(const std::string& listPath, const std::string& name);

}  // namespace parvenel::cli

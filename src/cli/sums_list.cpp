#include "sums_list.h"

#include <string>
#include <utility>

#include "checksum_line.h"
#include "checksum_list.h"
#include "platform/path_text.h"
#include "platform/relative_path.h"

namespace parvenel::cli {

std::string SumsListText(const SplitDigests& digests, const std::string& sourcePath,
                         const std::string& listPath) {
  const std::string listFolder = FolderOf(listPath);
  std::string text;
  for (const PieceDigest& piece : digests.Pieces) {
    text += ChecksumLine(Md5Hex(piece.Digest), PathSeenFrom(listFolder, piece.Path)) + '\n';
  }
  return text + ChecksumLine(Md5Hex(*digests.Source), FileNameOf(sourcePath)) + '\n';
}

SumsListFile::SumsListFile(std::string listPath, std::string sourcePath)
    : listPath_(std::move(listPath)), sourcePath_(std::move(sourcePath)), file_(listPath_) {}

void SumsListFile::Commit(const SplitDigests& digests) {
  const std::string text = SumsListText(digests, sourcePath_, listPath_);
  file_.Stream().Write(text.data(), text.size());
  file_.Commit();
}

std::optional<Md5Digest> RecordedDigest(const std::string& listPath, const std::string& name) {
  ChecksumLineParser parser;
  ChecksumListFile list(listPath, parser);
  std::vector<ChecksumEntry> entries;
  for (bool more = true; more;) {
    entries.clear();
    more = list.ReadMore(entries);
    for (const ChecksumEntry& entry : entries) {
      if (entry.Name == name) return entry.Digest;
    }
  }
  return std::nullopt;
}

}  // namespace parvenel::cli

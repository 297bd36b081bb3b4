#include "sums_list.h"

#include <filesystem>

#include "checksum_list.h"
#include "platform/path_text.h"

namespace parvenel::cli {

namespace {

// As `md5 --check` run in `folder` opens it: relative when it can be, through links resolved.
std::string NameSeenFrom(const std::string& folder, const std::string& path) {
  std::error_code error;
  const std::filesystem::path relative = std::filesystem::relative(path, folder, error);
  if (!error && !relative.empty()) return relative.string();
  return std::filesystem::absolute(path, error).string();
}

}  // namespace

std::string SumsListText(const SplitDigests& digests, const std::string& sourcePath,
                         const std::string& listPath) {
  const std::string listFolder = FolderOf(listPath);
  std::string text;
  for (const PieceDigest& piece : digests.Pieces) {
    text += ChecksumLine(Md5Hex(piece.Digest), NameSeenFrom(listFolder, piece.Path)) + '\n';
  }
  return text + ChecksumLine(Md5Hex(*digests.Source), FileNameOf(sourcePath)) + '\n';
}

std::optional<Md5Digest> RecordedDigest(const std::string& listPath, const std::string& name) {
  for (const ChecksumEntry& entry : ChecksumListReader().Read(listPath).Entries) {
    if (entry.Name == name) return entry.Digest;
  }
  return std::nullopt;
}

}  // namespace parvenel::cli

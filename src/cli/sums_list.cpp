#include "sums_list.h"

#include <filesystem>
#include <string>
#include <utility>

#include "checksum_line.h"
#include "checksum_list.h"
#include "platform/path_text.h"

namespace parvenel::cli {

namespace {

// Our paths are UTF-8 on every system; std::filesystem would take a plain string in the code
// page on Windows.
std::filesystem::path PathOf(const std::string& text) {
  return std::u8string(text.begin(), text.end());
}

// With "/" between the components on every system: a list made on Windows reads the same where
// it is checked, Windows or not, and md5sum writes no escapes for it.
std::string TextOf(const std::filesystem::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

// As `md5 --check` run in `folder` opens it: relative when it can be, through links resolved.
std::string NameSeenFrom(const std::string& folder, const std::string& path) {
  std::error_code error;
  const std::filesystem::path relative =
      std::filesystem::relative(PathOf(path), PathOf(folder), error);
  if (!error && !relative.empty()) return TextOf(relative);
  return TextOf(std::filesystem::absolute(PathOf(path), error));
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

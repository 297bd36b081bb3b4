#include "checksum_list.h"

#include <cerrno>

#include "platform/file_error.h"
#include "platform/interrupted_waits.h"
#include "platform/path_text.h"

namespace parvenel::cli {

namespace {

constexpr size_t kPieceBytes = 64 * 1024;
// The 32 digits, "MD5 (" and ") = " or the marks, a leading backslash, a "\r", and blanks.
constexpr size_t kLongestLineBesidesName = 64;

}  // namespace

const size_t kLongestChecksumLine = 2 * kLongestPathBytes + kLongestLineBesidesName;

ChecksumListText::ChecksumListText(ChecksumLineParser& parser, size_t longestLine)
    : parser_(parser), longestLine_(longestLine) {}

void ChecksumListText::Take(std::string_view bytes, std::vector<ChecksumEntry>& entries) {
  for (;;) {
    const size_t end = bytes.find('\n');
    const std::string_view cut = bytes.substr(0, end);
    if (!tooLong_ && partial_.size() + cut.size() > longestLine_) {
      if (!IsCommentLine(partial_.empty() ? cut : partial_)) ++improperLines_;
      tooLong_ = true;
      partial_.clear();
    }
    if (!tooLong_) {
      // A line whole within the bytes is parsed where it lies; only a line's start is kept.
      if (end == std::string_view::npos) {
        partial_.append(cut);
      } else if (partial_.empty()) {
        TakeLine(cut, entries);
      } else {
        partial_.append(cut);
        TakeLine(partial_, entries);
        partial_.clear();
      }
    }
    if (end == std::string_view::npos) return;
    tooLong_ = false;
    bytes.remove_prefix(end + 1);
  }
}

void ChecksumListText::End(std::vector<ChecksumEntry>& entries) {
  if (!tooLong_ && !partial_.empty()) TakeLine(partial_, entries);
  partial_.clear();
  tooLong_ = false;
}

void ChecksumListText::TakeLine(std::string_view line, std::vector<ChecksumEntry>& entries) {
  ChecksumEntry entry;
  switch (parser_.Parse(line, entry)) {
    case LineKind::kEntry:
      entries.push_back(std::move(entry));
      ++entryLines_;
      break;
    case LineKind::kImproper:
      ++improperLines_;
      break;
    case LineKind::kNothing:
      break;
  }
}

ChecksumListFile::ChecksumListFile(const std::string& path, ChecksumLineParser& parser)
    : text_(parser), piece_(new char[kPieceBytes]) {
  // Every system then says the same; some would open a folder and fail only at the first read.
  if (DirectoryExists(path)) ThrowSystemError(EISDIR, path);
  file_ = File::OpenRead(path);
}

bool ChecksumListFile::ReadMore(std::vector<ChecksumEntry>& entries) {
  // An endless list that never waits (/dev/zero) leaves a stop no call to cut short.
  if (WaitsInterrupted()) ThrowSystemError(EINTR, file_.Path());
  const size_t got = file_.Read(piece_.get(), kPieceBytes);
  if (got == 0) {
    text_.End(entries);
    return false;
  }
  text_.Take(std::string_view(piece_.get(), got), entries);
  return true;
}

}  // namespace parvenel::cli

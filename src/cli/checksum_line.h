// One line of a checksum list in md5sum's formats: the lines md5sum writes ("<hex>  <name>",
// " *" marking binary mode, a leading backslash when the name holds escaped characters), BSD's
// reversed lines ("<hex> <name>") and the tagged lines ("MD5 (<name>) = <hex>"), written and
// read as md5sum writes and reads them.
#pragma once

#include <string>
#include <string_view>

#include "md5/md5.h"

namespace parvenel::cli {

// md5sum's line for `name`: "<digestText>  <name>", where a name holding a backslash, a newline
// or a carriage return is escaped ("\\", "\n", "\r") and the line marked with a leading
// backslash, so that `md5sum -c` reads every name back. On Windows, where the backslash
// separates folders and no name holds a newline, paths are written as Windows writes them:
// backslashes are escaped only in a line that escapes a newline or a carriage return. No newline
// at the end.
std::string ChecksumLine(const std::string& digestText, const std::string& name);

// The name as `md5sum -c` shows it in its reports: as it is, unless it holds a newline; then
// escaped as in ChecksumLine, after a backslash.
std::string ReportedName(const std::string& name);

// Whether a line that starts with `lineStart` is a comment, whatever follows.
bool IsCommentLine(std::string_view lineStart);

struct ChecksumEntry {
  std::string Name;  // as the file is opened: unescaped
  Md5Digest Digest;
};

enum class LineKind {
  kEntry,     // a digest and a name
  kNothing,   // empty, or a comment: "#..."
  kImproper,  // none of the forms
};

// Reads the lines of one check. As in md5sum, the first untagged line that has a digest decides
// for the rest of the run, through every list, whether untagged lines carry a mark (" " or "*")
// before the name or are BSD's reversed form, where the name follows the one blank.
class ChecksumLineParser {
 public:
  // What `line` (without its "\n"; a "\r" before it is not part of the line) holds; `entry`
  // receives it when it is kEntry.
  LineKind Parse(std::string_view line, ChecksumEntry& entry);

 private:
  enum class UntaggedForm { kUndecided, kMarked, kReversed };

  bool ParseEntry(std::string_view line, ChecksumEntry& entry);
  bool ParseUntagged(std::string_view rest, bool escaped, ChecksumEntry& entry);

  UntaggedForm untaggedForm_ = UntaggedForm::kUndecided;
};

}  // namespace parvenel::cli

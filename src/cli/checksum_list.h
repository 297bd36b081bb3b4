// Checksum lists in md5sum's formats: the lines md5sum writes ("<hex>  <name>", " *" marking
// binary mode, a leading backslash when the name holds escaped characters), BSD's reversed lines
// ("<hex> <name>") and the tagged lines ("MD5 (<name>) = <hex>"), read as `md5sum -c` reads them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "md5/md5.h"

namespace parvenel::cli {

// md5sum's line for `name`: "<digestText>  <name>", where a name holding a backslash, a newline
// or a carriage return is escaped ("\\", "\n", "\r") and the line marked with a leading
// backslash, so that `md5sum -c` reads every name back. No newline at the end.
std::string ChecksumLine(const std::string& digestText, const std::string& name);

// The name as `md5sum -c` shows it in its reports: as it is, unless it holds a newline; then
// escaped as in ChecksumLine, after a backslash.
std::string ReportedName(const std::string& name);

struct ChecksumEntry {
  std::string Name;  // as the file is opened: unescaped
  Md5Digest Digest;
};

struct ChecksumList {
  std::vector<ChecksumEntry> Entries;  // in the order of their lines
  int ImproperLines = 0;               // lines that are none of the forms, nor empty or "#..."
};

// Reads the lists of one check. As in md5sum, the first untagged line that has a digest decides
// for the rest of the run, through every list, whether untagged lines carry a mark (" " or "*")
// before the name or are BSD's reversed form, where the name follows the one blank.
class ChecksumListReader {
 public:
  // The entries of a list's text, lines ended by "\n" (or "\r\n"; the last one may have none).
  ChecksumList Parse(std::string_view text);
  // Parse of the content of the file at `path`; raises FileError when it cannot be read.
  ChecksumList Read(const std::string& path);

 private:
  enum class UntaggedForm { kUndecided, kMarked, kReversed };

  // The entry of one line without its line end; false when it is improperly formatted.
  bool ParseLine(std::string_view line, ChecksumEntry& entry);
  bool ParseUntagged(std::string_view rest, bool escaped, ChecksumEntry& entry);

  UntaggedForm untaggedForm_ = UntaggedForm::kUndecided;
};

}  // namespace parvenel::cli

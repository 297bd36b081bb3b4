// Checksum lists read as streams, in pieces of a fixed size: whatever a list holds (no newline
// at all, NUL bytes, no end), reading it holds at most one piece and one line of it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "checksum_line.h"
#include "platform/files.h"

namespace parvenel::cli {

// The longest line a checksum list can need: the longest path the system opens with every
// byte escaped, plus the digest, the tag or the marks, a "\r" and a few blanks to spare.
extern const size_t kLongestChecksumLine;

// The lines of one list, cut from its bytes as they arrive and handed to the parser. A line longer
// than a valid line can be is counted as improperly formatted (unless it is a comment) and
// skipped to its end without being held.
class ChecksumListText {
 public:
  // `parser` outlives the text; lines of more than `longestLine` bytes, a "\r" before the "\n"
  // counted, are too long.
  explicit ChecksumListText(ChecksumLineParser& parser, size_t longestLine = kLongestChecksumLine);

  // Appends to `entries` those of the lines that `bytes` ends, together with what came before.
  void Take(std::string_view bytes, std::vector<ChecksumEntry>& entries);
  // Appends the entry of the last line, which no "\n" ended, if it has one; the text is over.
  void End(std::vector<ChecksumEntry>& entries);

  int64_t ImproperLines() const { return improperLines_; }
  int64_t EntryLines() const { return entryLines_; }

 private:
  void TakeLine(std::string_view line, std::vector<ChecksumEntry>& entries);

  ChecksumLineParser& parser_;
  const size_t longestLine_;
  std::string partial_;   // the start of a line that no "\n" has ended yet, never too long
  bool tooLong_ = false;  // the line being cut is too long: skipped up to its "\n"
  int64_t improperLines_ = 0;
  int64_t entryLines_ = 0;
};

// A checksum list opened on the system: a regular file, a FIFO, a terminal or a device alike,
// read front to back as md5sum reads it.
class ChecksumListFile {
 public:
  // Opens the list, on a FIFO waiting for a writer. Raises FileError when it cannot, and at once
  // for a folder.
  ChecksumListFile(const std::string& path, ChecksumLineParser& parser);

  // Reads the next piece (what one read brings, at most 64 KiB) and appends the entries of the
  // lines it ends to `entries`; returns false once the list has ended. Raises FileError when the
  // read fails, and once a stop has interrupted the waits (platform/interrupted_waits.h).
  bool ReadMore(std::vector<ChecksumEntry>& entries);

  const ChecksumListText& Text() const { return text_; }

 private:
  File file_;
  ChecksumListText text_;
  std::unique_ptr<char[]> piece_;
};

}  // namespace parvenel::cli

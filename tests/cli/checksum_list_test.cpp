// The checksum-list reader on texts in memory and on files: the same entries however the bytes
// come in, and a line too long to be valid skipped without being held.
#include "cli/checksum_list.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/checksum_line.h"
#include "md5/md5.h"
#include "platform/file_error.h"
#include "platform/path_text.h"
#include "temp_dir.h"

namespace parvenel::cli {
namespace {

constexpr char kHex[] = "d41d8cd98f00b204e9800998ecf8427e";

struct Read {
  std::vector<std::string> names;
  int64_t improperLines = 0;

  bool operator==(const Read&) const = default;
};

void PrintTo(const Read& read, std::ostream* out) {
  *out << ::testing::PrintToString(read.names) << ", " << read.improperLines << " improper";
}

// The list's text handed over in pieces that end at `cuts`, then ended.
Read ReadInPieces(std::string_view list, const std::vector<size_t>& cuts,
                  size_t longestLine = kLongestChecksumLine) {
  ChecksumLineParser parser;
  ChecksumListText text(parser, longestLine);
  std::vector<ChecksumEntry> entries;
  size_t at = 0;
  for (const size_t cut : cuts) {
    text.Take(list.substr(at, cut - at), entries);
    at = cut;
  }
  text.Take(list.substr(at), entries);
  text.End(entries);
  Read read{{}, text.ImproperLines()};
  for (const ChecksumEntry& entry : entries) read.names.push_back(entry.Name);
  return read;
}

Read ReadWhole(std::string_view list, size_t longestLine = kLongestChecksumLine) {
  return ReadInPieces(list, {}, longestLine);
}

std::string Line(const std::string& rest) { return std::string(kHex) + rest; }

// A line of every form md5sum reads, and one of none.
const std::string kEveryForm = Line("  text\n") + Line(" *binary\n") + "\\" +
                               Line("  new\\nline\n") + "MD5 (tagged) = " + kHex + "\r\n" +
                               "# a comment\n\n" + "; a foreign comment\n" + Line("  last");

TEST(ChecksumListText, ReadsEveryFormAndCountsTheLineOfNone) {
  EXPECT_EQ(ReadWhole(kEveryForm), (Read{{"text", "binary", "new\nline", "tagged", "last"}, 1}));
}

TEST(ChecksumListText, GivesTheSameEntriesWhereverTheBytesAreCut) {
  const Read whole = ReadWhole(kEveryForm);
  for (size_t cut = 0; cut <= kEveryForm.size(); ++cut) {
    ASSERT_EQ(ReadInPieces(kEveryForm, {cut}), whole) << "cut at " << cut;
  }
  std::vector<size_t> everyByte;
  for (size_t cut = 1; cut < kEveryForm.size(); ++cut) everyByte.push_back(cut);
  EXPECT_EQ(ReadInPieces(kEveryForm, everyByte), whole);
}

TEST(ChecksumListText, ALineTooLongIsCountedOnceAndTheNextOneRead) {
  constexpr size_t kLongest = 60;
  const std::string next = Line("  next\n");
  const struct {
    const char* label;
    std::string list;
    Read read;
  } cases[] = {
      {"a name too long", Line("  " + std::string(30, 'n') + "\n") + next, {{"next"}, 1}},
      {"NUL bytes", std::string(500, '\0') + "\n" + next, {{"next"}, 1}},
      {"a comment, which is none", "#" + std::string(500, 'c') + "\n" + next, {{"next"}, 0}},
      {"the last line, without a newline", next + std::string(500, 'x'), {{"next"}, 1}},
      {"one byte within the bound",
       Line("  " + std::string(26, 'n') + "\n") + next,
       {{std::string(26, 'n'), "next"}, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ReadWhole(c.list, kLongest), c.read);
    // Taken a byte at a time, the long line is never whole anywhere.
    std::vector<size_t> everyByte;
    for (size_t cut = 1; cut < c.list.size(); ++cut) everyByte.push_back(cut);
    EXPECT_EQ(ReadInPieces(c.list, everyByte, kLongest), c.read);
  }
}

TEST(ChecksumListText, TheLongestPathTheSystemOpensFitsInATaggedLineWithEveryByteEscaped) {
  const std::string name(kLongestPathBytes, '\\');
  const std::string escaped(2 * kLongestPathBytes, '\\');
  const std::string line = "\\MD5 (" + escaped + ") = " + kHex + "\r\n";
  EXPECT_EQ(ReadWhole(line), (Read{{name}, 0}));
  EXPECT_EQ(ReadWhole(std::string(kLongestChecksumLine + 1, 'x') + "\n" + line), (Read{{name}, 1}));
}

TEST(ChecksumLine, EscapesWhereTheNameNeedsItAndReadsBackEveryName) {
  // A backslash is a character of a name on POSIX, which md5sum escapes; on Windows it separates
  // folders, and a path is written as Windows writes it.
  const bool backslashSeparates = kPathSeparator == '\\';
  const struct {
    std::string name;
    std::string line;
  } cases[] = {
      {"plain name", Line("  plain name")},
      {"new\nline", "\\" + Line("  new\\nline")},
      {"C:\\data\\big.bin",
       backslashSeparates ? Line("  C:\\data\\big.bin") : "\\" + Line("  C:\\\\data\\\\big.bin")},
      {"C:\\new\nline", "\\" + Line("  C:\\\\new\\nline")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChecksumLine(kHex, c.name), c.line);
    ChecksumLineParser parser;
    ChecksumEntry entry;
    ASSERT_EQ(parser.Parse(c.line, entry), LineKind::kEntry) << c.line;
    EXPECT_EQ(entry.Name, c.name);
  }
}

TEST(ChecksumListFile, ReadsAFileInPiecesWithLinesAcrossTheirEnds) {
  test_support::TempDir dir;
  std::string list;
  std::vector<std::string> names;
  // Lines of 41 to 47 bytes, so that the pieces of 64 KiB end inside lines.
  for (int i = 0; list.size() < 300 * 1024; ++i) {
    names.push_back("file" + std::to_string(i));
    list += Line("  " + names.back() + "\n");
  }
  test_support::WriteFile(dir / "list", list);

  ChecksumLineParser parser;
  ChecksumListFile file(dir / "list", parser);
  std::vector<ChecksumEntry> entries;
  int pieces = 0;
  while (file.ReadMore(entries)) ++pieces;
  EXPECT_EQ(pieces, 5);
  ASSERT_EQ(entries.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(entries[i].Name, names[i]);
  EXPECT_EQ(file.Text().EntryLines(), static_cast<int64_t>(names.size()));
}

TEST(ChecksumListFile, AFolderGivesItsErrorBeforeAnythingIsRead) {
  test_support::TempDir dir;
  ChecksumLineParser parser;
  try {
    ChecksumListFile list(dir.Path(), parser);
    FAIL() << "a folder opened as a list";
  } catch (const FileError& error) {
    EXPECT_EQ(error.ErrorNumber(), EISDIR);
    EXPECT_EQ(error.Path(), dir.Path());
  }
}

}  // namespace
}  // namespace parvenel::cli

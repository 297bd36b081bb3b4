// libFuzzer target of the checksum-list reader. Whatever the list holds:
// - cut into pieces of any sizes, it gives what the plain split of the whole text into lines
//   gives (a line longer than the bound improperly formatted unless a comment, every other line
//   parsed alone);
// - every entry prints as md5sum's line and reads back as the same name and digest.
// A bound of tens of bytes, chosen by the input, makes over-long lines common.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/checksum_line.h"
#include "cli/checksum_list.h"
#include "md5/md5.h"

namespace {

using parvenel::cli::ChecksumEntry;
using parvenel::cli::ChecksumLineParser;
using parvenel::cli::LineKind;

struct Outcome {
  std::vector<ChecksumEntry> entries;
  int64_t improperLines = 0;

  bool operator==(const Outcome& other) const {
    if (improperLines != other.improperLines || entries.size() != other.entries.size()) {
      return false;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].Name != other.entries[i].Name ||
          entries[i].Digest != other.entries[i].Digest) {
        return false;
      }
    }
    return true;
  }
};

// The same bytes always choose the same cuts and bound; any change of them, others.
uint64_t HashOf(std::string_view text) {
  uint64_t hash = 14695981039346656037u;
  for (const char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211u;
  return hash;
}

Outcome ReadInPieces(std::string_view list, size_t longestLine, uint64_t seed) {
  ChecksumLineParser parser;
  parvenel::cli::ChecksumListText text(parser, longestLine);
  Outcome outcome;
  while (!list.empty()) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    // Mostly short pieces, down to one byte, now and then a long one.
    const size_t most = (seed >> 60) == 0 ? 4096 : 1 + (seed >> 59) % 8;
    const size_t piece = std::min<size_t>(list.size(), 1 + (seed >> 32) % most);
    text.Take(list.substr(0, piece), outcome.entries);
    list.remove_prefix(piece);
  }
  text.End(outcome.entries);
  outcome.improperLines = text.ImproperLines();
  return outcome;
}

// The plain reading: the whole text split at its newlines, each line looked at alone.
Outcome ReadByLines(std::string_view list, size_t longestLine) {
  ChecksumLineParser parser;
  Outcome outcome;
  while (!list.empty()) {
    const size_t end = std::min(list.find('\n'), list.size());
    const std::string_view line = list.substr(0, end);
    list.remove_prefix(std::min(end + 1, list.size()));
    ChecksumEntry entry;
    if (line.size() > longestLine) {
      if (!line.starts_with('#')) ++outcome.improperLines;
      continue;
    }
    switch (parser.Parse(line, entry)) {
      case LineKind::kEntry:
        outcome.entries.push_back(entry);
        break;
      case LineKind::kImproper:
        ++outcome.improperLines;
        break;
      case LineKind::kNothing:
        break;
    }
  }
  return outcome;
}

// md5sum's line for the entry, read back by a reader that has seen no other line.
void ExpectPrintedBack(const ChecksumEntry& entry) {
  // md5sum writes no line for an empty name (it cannot digest one), nor can we.
  if (entry.Name.empty()) return;
  const std::string line = parvenel::cli::ChecksumLine(parvenel::Md5Hex(entry.Digest), entry.Name);
  ChecksumLineParser parser;
  ChecksumEntry read;
  if (parser.Parse(line, read) != LineKind::kEntry) std::abort();
  if (read.Name != entry.Name || read.Digest != entry.Digest) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view list(reinterpret_cast<const char*>(data), size);
  const uint64_t hash = HashOf(list);
  const size_t longestLine = 16 + hash % 128;
  const Outcome inPieces = ReadInPieces(list, longestLine, hash);
  if (!(inPieces == ReadByLines(list, longestLine))) std::abort();
  // With the real bound, which no input of the fuzzer's lengths reaches, every line is parsed.
  for (const ChecksumEntry& entry :
       ReadInPieces(list, parvenel::cli::kLongestChecksumLine, hash).entries) {
    ExpectPrintedBack(entry);
  }
  return 0;
}

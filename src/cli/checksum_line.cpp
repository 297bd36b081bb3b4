#include "checksum_line.h"

#include <optional>

#include "platform/path_text.h"

namespace parvenel::cli {

namespace {

constexpr std::string_view kTag = "MD5";
constexpr size_t kHexLength = 32;
// The hexadecimal digits, a blank and at least one character.
constexpr size_t kShortestUntaggedLine = kHexLength + 2;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Escaped(const std::string& name) {
  std::string escaped;
  for (const char c : name) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// Only "\\", "\n" and "\r" are escapes; any other, a backslash at the end or a NUL leaves the
// name without a meaning.
std::optional<std::string> Unescaped(std::string_view text) {
  std::string name;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\0') return std::nullopt;
    if (text[i] != '\\') {
      name += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
        name += '\\';
        break;
      case 'n':
        name += '\n';
        break;
      case 'r':
        name += '\r';
        break;
      default:
        return std::nullopt;
    }
  }
  return name;
}

// A name that is not escaped ends at a NUL, as md5sum's C strings end there.
std::optional<std::string> NameOf(std::string_view text, bool escaped) {
  if (escaped) return Unescaped(text);
  return std::string(text.substr(0, text.find('\0')));
}

// `rest` follows "MD5 (": the name runs to the last ")", then "=" between optional blanks, then
// the digest to the end of the line.
bool ParseTagged(std::string_view rest, bool escaped, ChecksumEntry& entry) {
  const size_t close = rest.rfind(')');
  if (close == std::string_view::npos) return false;
  std::optional<std::string> name = NameOf(rest.substr(0, close), escaped);
  size_t at = close + 1;
  while (at < rest.size() && IsBlank(rest[at])) ++at;
  if (at == rest.size() || rest[at] != '=') return false;
  ++at;
  while (at < rest.size() && IsBlank(rest[at])) ++at;
  const std::optional<Md5Digest> digest = Md5FromHex(rest.substr(at));
  if (!name || !digest) return false;
  entry = {std::move(*name), *digest};
  return true;
}

}  // namespace

std::string ChecksumLine(const std::string& digestText, const std::string& name) {
  // Where the backslash separates folders it is no character of a name: only a newline or a
  // carriage return makes the line an escaped one.
  const char* const needEscapes = kPathSeparator == '\\' ? "\n\r" : "\\\n\r";
  if (name.find_first_of(needEscapes) == std::string::npos) return digestText + "  " + name;
  return "\\" + digestText + "  " + Escaped(name);
}

std::string ReportedName(const std::string& name) {
  return name.find('\n') == std::string::npos ? name : "\\" + Escaped(name);
}

bool IsCommentLine(std::string_view lineStart) { return lineStart.starts_with('#'); }

LineKind ChecksumLineParser::Parse(std::string_view line, ChecksumEntry& entry) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (line.empty() || IsCommentLine(line)) return LineKind::kNothing;
  return ParseEntry(line, entry) ? LineKind::kEntry : LineKind::kImproper;
}

bool ChecksumLineParser::ParseEntry(std::string_view line, ChecksumEntry& entry) {
  size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  const bool escaped = at < line.size() && line[at] == '\\';
  std::string_view rest = line.substr(at + (escaped ? 1 : 0));
  if (!rest.starts_with(kTag)) return ParseUntagged(rest, escaped, entry);
  rest.remove_prefix(kTag.size());
  if (rest.starts_with(' ')) rest.remove_prefix(1);
  return rest.starts_with('(') && ParseTagged(rest.substr(1), escaped, entry);
}

bool ChecksumLineParser::ParseUntagged(std::string_view rest, bool escaped, ChecksumEntry& entry) {
  if (rest.size() < kShortestUntaggedLine || !IsBlank(rest[kHexLength])) return false;
  const std::optional<Md5Digest> digest = Md5FromHex(rest.substr(0, kHexLength));
  if (!digest) return false;
  size_t nameStart = kHexLength + 1;
  // A mark needs a name after it; anything else right after the blank starts a reversed name.
  const bool reversed =
      rest.size() == nameStart + 1 || (rest[nameStart] != ' ' && rest[nameStart] != '*');
  if (reversed) {
    if (untaggedForm_ == UntaggedForm::kMarked) return false;
    untaggedForm_ = UntaggedForm::kReversed;
  } else if (untaggedForm_ != UntaggedForm::kReversed) {
    // Text and binary mode give the same digest here.
    untaggedForm_ = UntaggedForm::kMarked;
    ++nameStart;
  }
  std::optional<std::string> name = NameOf(rest.substr(nameStart), escaped);
  if (!name) return false;
  entry = {std::move(*name), *digest};
  return true;
}

}  // namespace parvenel::cli

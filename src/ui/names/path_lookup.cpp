#include "ui/names/path_lookup.h"

#include <QChar>
#include <string_view>
#include <vector>

#include "platform/file_error.h"
#include "platform/files.h"
#include "platform/path_text.h"

namespace parvenel::ui {

namespace {

bool IsSeparator(QChar character) {
  return character.unicode() < 0x80 &&
         kPathSeparators.find(static_cast<char>(character.unicode())) != std::string_view::npos;
}

// The name of the one entry of `folder` that Qt shows as `shown`.
std::optional<std::string> EntryShownAs(const std::string& folder, const QString& shown) {
  std::vector<DirectoryEntry> entries;
  try {
    entries = ListDirectory(folder.empty() ? std::string(".") : folder);
  } catch (const FileError&) {
    return std::nullopt;
  }
  std::optional<std::string> found;
  for (DirectoryEntry& entry : entries) {
    // Qt reads names from the system as UTF-8, with U+FFFD for what is not.
    if (QString::fromStdString(entry.Name) != shown) continue;
    if (found) return std::nullopt;
    found = std::move(entry.Name);
  }
  return found;
}

}  // namespace

std::optional<std::string> FindPathShownAs(const QString& text) {
  std::string bytes;
  qsizetype start = 0;
  while (true) {
    qsizetype end = start;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    const QString component = text.mid(start, end - start);
    if (component.contains(QChar::ReplacementCharacter)) {
      const std::optional<std::string> name = EntryShownAs(bytes, component);
      if (!name) return std::nullopt;
      bytes += *name;
    } else {
      bytes += component.toStdString();
    }
    if (end == text.size()) return bytes;
    bytes += static_cast<char>(text[end].unicode());
    start = end + 1;
  }
}

}  // namespace parvenel::ui

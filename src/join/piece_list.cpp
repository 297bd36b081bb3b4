#include "join/piece_list.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/file_error.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/name_order.h"
#include "platform/path_text.h"

namespace parvenel {

namespace {

bool HasSelection(const PieceList& list) {
  return list.selected >= 0 && list.selected < static_cast<int>(list.names.size());
}

void SortNames(PieceList& list) {
  std::stable_sort(
      list.names.begin(), list.names.end(),
      [](std::string_view a, std::string_view b) { return CompareTextIgnoreCase(a, b) < 0; });
  list.selected = -1;
}

}  // namespace

void ListFolderFiles(const std::string& folder, PieceList& list) {
  Clear(list);
  list.folder = WithTrailingSeparator(folder);
  // An empty folder text becomes the bare separator; it must never list the root.
  if (list.folder.size() == 1 || !DirectoryExists(list.folder)) return;
  std::vector<DirectoryEntry> entries;
  try {
    entries = ListDirectory(list.folder);
  } catch (const FileError&) {
    // A folder that cannot be enumerated lists nothing, like one that holds nothing.
    return;
  }
  for (DirectoryEntry& entry : entries) {
    if (entry.kind == EntryKind::kFile && !entry.hidden)
      list.names.push_back(std::move(entry.name));
  }
  // Directory order here is the file system's own (hash order on ext4): pieces must come in order.
  std::sort(list.names.begin(), list.names.end(), [](std::string_view a, std::string_view b) {
    return CompareNamesIgnoreCase(a, b) < 0;
  });
}

void ListFolderInOrder(const std::string& folder, ListOrder order, PieceList& list) {
  ListFolderFiles(folder, list);
  if (order == ListOrder::kAscending) SortAscending(list);
  if (order == ListOrder::kDescending) SortDescending(list);
}

void SortAscending(PieceList& list) {
  if (!list.names.empty()) SortNames(list);
}

void SortDescending(PieceList& list) {
  if (list.names.empty()) return;
  SortNames(list);
  std::reverse(list.names.begin(), list.names.end());
}

void MoveUp(PieceList& list) {
  if (!HasSelection(list) || list.selected == 0) return;
  std::swap(list.names[list.selected], list.names[list.selected - 1]);
  --list.selected;
}

void MoveDown(PieceList& list) {
  if (!HasSelection(list) || list.selected + 1 == static_cast<int>(list.names.size())) return;
  std::swap(list.names[list.selected], list.names[list.selected + 1]);
  ++list.selected;
}

void DeleteSelected(PieceList& list) {
  if (!HasSelection(list)) return;
  list.names.erase(list.names.begin() + list.selected);
  if (list.selected >= static_cast<int>(list.names.size())) list.selected = -1;
}

void Clear(PieceList& list) {
  list.names.clear();
  list.selected = -1;
}

}  // namespace parvenel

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
  return list.Selected >= 0 && list.Selected < static_cast<int>(list.Names.size());
}

void SortNames(PieceList& list) {
  std::stable_sort(
      list.Names.begin(), list.Names.end(),
      [](std::string_view a, std::string_view b) { return CollateIgnoringCase(a, b) < 0; });
  list.Selected = -1;
}

}  // namespace

void ListFolderFiles(const std::string& folder, PieceList& list) {
  Clear(list);
  list.Folder = WithTrailingSeparator(folder);
  // An empty folder text becomes the bare separator; it must never list the root.
  if (list.Folder.size() == 1 || !DirectoryExists(list.Folder)) return;
  std::vector<DirectoryEntry> entries;
  try {
    entries = ListDirectory(list.Folder);
  } catch (const FileError&) {
    // A folder that cannot be enumerated lists nothing, like one that holds nothing.
    return;
  }
  for (DirectoryEntry& entry : entries) {
    if (entry.Kind == EntryKind::kFile && !entry.Hidden)
      list.Names.push_back(std::move(entry.Name));
  }
  // Directory order here is the file system's own (hash order on ext4): pieces must come in order.
  std::sort(list.Names.begin(), list.Names.end(), [](std::string_view a, std::string_view b) {
    return CompareCodePointsIgnoringCase(a, b) < 0;
  });
}

void ListFolderInOrder(const std::string& folder, ListOrder order, PieceList& list) {
  ListFolderFiles(folder, list);
  if (order == ListOrder::kAscending) SortAscending(list);
  if (order == ListOrder::kDescending) SortDescending(list);
}

void SortAscending(PieceList& list) {
  if (!list.Names.empty()) SortNames(list);
}

void SortDescending(PieceList& list) {
  if (list.Names.empty()) return;
  SortNames(list);
  std::reverse(list.Names.begin(), list.Names.end());
}

void MoveUp(PieceList& list) {
  if (!HasSelection(list) || list.Selected == 0) return;
  std::swap(list.Names[list.Selected], list.Names[list.Selected - 1]);
  --list.Selected;
}

void MoveDown(PieceList& list) {
  if (!HasSelection(list) || list.Selected + 1 == static_cast<int>(list.Names.size())) return;
  std::swap(list.Names[list.Selected], list.Names[list.Selected + 1]);
  ++list.Selected;
}

void DeleteSelected(PieceList& list) {
  if (!HasSelection(list)) return;
  list.Names.erase(list.Names.begin() + list.Selected);
  if (list.Selected >= static_cast<int>(list.Names.size())) list.Selected = -1;
}

void Clear(PieceList& list) {
  list.Names.clear();
  list.Selected = -1;
}

}  // namespace parvenel

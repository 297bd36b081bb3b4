// The list of pieces a join concatenates: bare file names in display order and the selection,
// filled from a folder and reordered by the order buttons of the join panel.
#pragma once

#include <string>
#include <vector>

namespace parvenel {

// The window's list box mirrors this model item for item.
struct PieceList {
  std::vector<std::string> Names;
  int Selected = -1;        // -1: nothing selected; otherwise an index into `Names`
  std::string Folder = {};  // the folder listed last, ending in the separator: where the names are
};

// Refills the list with the regular files of `folder` (links to them included), hidden ones
// left out, in name order with case ignored code point by code point
// (CompareCodePointsIgnoringCase), and remembers the folder, with the separator appended; the
// selection is lost. A folder that does not exist or cannot be read, and the bare separator "/",
// leave the list empty.
void ListFolderFiles(const std::string& folder, PieceList& list);

// The order of a folder's names once listed.
enum class ListOrder {
  kListed,      // as ListFolderFiles lists them: as the join panel after Enter
  kAscending,   // sorted as by SortAscending: as the join panel after the folder picker
  kDescending,  // sorted as by SortDescending
};

// ListFolderFiles, then the names put in `order`.
void ListFolderInOrder(const std::string& folder, ListOrder order, PieceList& list);

// Sorts the names ascending, case ignored, in the user's collation; the selection is lost.
void SortAscending(PieceList& list);
// The ascending order reversed; the selection is lost.
void SortDescending(PieceList& list);
// Moves the selected name one place up (down) and keeps it selected. Nothing happens without a
// selection or when it is already first (last).
void MoveUp(PieceList& list);
void MoveDown(PieceList& list);
// Removes the selected name and selects the one that moved into its place, or nothing when it
// was the last. Nothing happens without a selection.
void DeleteSelected(PieceList& list);
// Empties the list.
void Clear(PieceList& list);

}  // namespace parvenel

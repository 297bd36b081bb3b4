// The resource paths of the window's pictures (src/ui/resources/parvenel.qrc), drawn for this
// program by scripts/draw-pictures.
#pragma once

namespace parvenel::ui {

inline constexpr char kBannerPicture[] = ":/parvenel/banner.jpg";    // 451 x 49, Image1
inline constexpr char kApplicationIcon[] = ":/parvenel/icon.png";    // 64 x 64
inline constexpr char kDocumentPicture[] = ":/parvenel/image2.png";  // 32 x 34, Image2

// Navigation strip, 16 x 16.
inline constexpr char kDivideGlyph[] = ":/parvenel/nav/divide.png";
inline constexpr char kJoinGlyph[] = ":/parvenel/nav/join.png";
inline constexpr char kEncryptGlyph[] = ":/parvenel/nav/encrypt.png";
inline constexpr char kHelpGlyph[] = ":/parvenel/nav/help.png";
inline constexpr char kAboutGlyph[] = ":/parvenel/nav/about.png";
inline constexpr char kCooperateGlyph[] = ":/parvenel/nav/cooperate.png";
inline constexpr char kExitGlyph[] = ":/parvenel/nav/exit.png";

// Panel buttons, 16 x 16.
inline constexpr char kSplitStartGlyph[] = ":/parvenel/glyphs/split_start.png";
inline constexpr char kJoinStartGlyph[] = ":/parvenel/glyphs/join_start.png";
inline constexpr char kStopGlyph[] = ":/parvenel/glyphs/stop.png";
inline constexpr char kSortDescendingGlyph[] = ":/parvenel/glyphs/sort_descending.png";
inline constexpr char kSortAscendingGlyph[] = ":/parvenel/glyphs/sort_ascending.png";
inline constexpr char kMoveUpGlyph[] = ":/parvenel/glyphs/move_up.png";
inline constexpr char kMoveDownGlyph[] = ":/parvenel/glyphs/move_down.png";
inline constexpr char kDeleteGlyph[] = ":/parvenel/glyphs/delete.png";
inline constexpr char kClearGlyph[] = ":/parvenel/glyphs/clear.png";

}  // namespace parvenel::ui

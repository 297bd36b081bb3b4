// The resource paths of the window's pictures (src/ui/resources/parvenel.qrc), drawn for this
// program by scripts/draw-pictures, and how the window loads them.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace parvenel::ui {

inline constexpr char kBannerPicture[] = ":/parvenel/banner.jpg";    // 451 x 49, Image1
inline constexpr char kDocumentPicture[] = ":/parvenel/image2.png";  // 32 x 34, Image2
// The program's icon, one file per size from 16 x 16 to 256 x 256, the installed ones too.
inline constexpr char kApplicationIconFolder[] = ":/parvenel/icon";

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

// Every picture above has an "@2x" variant of twice its size beside it, for screens with a
// device pixel ratio of 2; QIcon picks those up by itself.

// The program's icon with every size in kApplicationIconFolder, so that each place that shows it
// gets one drawn for its size.
QIcon ApplicationIcon();

// Where the variant of the picture at `path` for twice the density lies, the name Qt looks for:
// "nav/help.png" -> "nav/help@2x.png".
QString DoubleDensityPath(const QString& path);

// The picture at `path`; when the screen has more than one pixel per point, its "@2x" variant
// with a device pixel ratio of 2 instead. A null pixmap when there is no picture at `path`.
QPixmap LoadPicture(const char* path);

}  // namespace parvenel::ui

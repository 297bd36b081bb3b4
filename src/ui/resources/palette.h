// The colours that the pictures drawn by parvenel-draw-pictures share.
#pragma once

#include <QColor>

namespace parvenel::pictures {

inline const QColor kInk(0x2b, 0x3a, 0x55);
inline const QColor kPaper(0xfb, 0xfb, 0xf6);

}  // namespace parvenel::pictures

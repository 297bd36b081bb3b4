// The program's icon, drawn for parvenel-draw-pictures: the window's icon and the desktop's.
#pragma once

#include <QImage>

namespace parvenel::pictures {

// The icon as a size x size picture, drawn for that size rather than scaled from another: edges
// and strokes fall on whole pixels, and the pages carry as many lines as the size has room for.
QImage ApplicationIcon(int size);

}  // namespace parvenel::pictures

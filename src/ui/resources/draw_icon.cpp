#include "draw_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "palette.h"

namespace parvenel::pictures {

namespace {

const QColor kTileTop(0x3d, 0x8b, 0xe0);
const QColor kTileBottom(0x12, 0x3f, 0x86);
const QColor kTextLine(0x8a, 0x9b, 0xb5);
const QColor kCut(0xf5, 0xa6, 0x23);

// Whole pixels for a length given on the 16-pixel design grid, never less than `least`.
int Pixels(double grid, int size, int least = 0) {
  return std::max(least, static_cast<int>(std::lround(grid * size / 16.0)));
}

// A sheet of paper filling the pixel box `box`: its outline covers whole pixels, the corner is
// folded over, and lines of text fill it below the fold.
void Page(QPainter& p, const QRect& box, int size) {
  const int pen = std::max(1, static_cast<int>(std::lround(size / 24.0)));
  const int fold = std::max(2, static_cast<int>(std::lround(box.width() * 0.3)));
  const double inset = pen / 2.0;
  const double left = box.x() + inset;
  const double top = box.y() + inset;
  const double right = box.x() + box.width() - inset;
  const double bottom = box.y() + box.height() - inset;
  QPainterPath sheet;
  sheet.moveTo(left, top);
  sheet.lineTo(right - fold, top);
  sheet.lineTo(right, top + fold);
  sheet.lineTo(right, bottom);
  sheet.lineTo(left, bottom);
  sheet.closeSubpath();
  p.setPen(QPen(kInk, pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(kPaper);
  p.drawPath(sheet);
  if (fold >= 4) {
    QPainterPath flap;
    flap.moveTo(right - fold, top);
    flap.lineTo(right - fold, top + fold);
    flap.lineTo(right, top + fold);
    flap.closeSubpath();
    p.setBrush(kPaper.darker(115));
    p.drawPath(flap);
  }

  const int thickness = std::max(1, static_cast<int>(std::lround(size / 48.0)));
  const int pitch = std::max(2, static_cast<int>(std::lround(size / 12.0)));
  const int pad = std::max(1, static_cast<int>(std::lround(size / 32.0)));
  const int lineLeft = box.x() + pen + pad;
  const int lineRight = box.x() + box.width() - pen - pad;
  const int lowest = box.y() + box.height() - pen - pad;
  for (int y = box.y() + pen + fold; y + thickness <= lowest; y += pitch) {
    p.fillRect(QRect(lineLeft, y, lineRight - lineLeft, thickness), kTextLine);
  }
}

}  // namespace

QImage ApplicationIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  // The theme's larger icons leave a little air around the tile; at 16 to 24 pixels every pixel
  // counts.
  const int margin = size >= 32 ? Pixels(0.5, size) : 0;
  const QRectF tile(margin, margin, size - 2 * margin, size - 2 * margin);
  QLinearGradient back(tile.topLeft(), tile.bottomLeft());
  back.setColorAt(0, kTileTop);
  back.setColorAt(1, kTileBottom);
  p.setPen(Qt::NoPen);
  p.setBrush(back);
  const double radius = tile.width() * 0.19;
  p.drawRoundedRect(tile, radius, radius);

  const QSize page(Pixels(6.5, size), Pixels(9, size));
  Page(p, QRect(QPoint(Pixels(3, size), Pixels(2.5, size)), page), size);
  Page(p, QRect(QPoint(Pixels(6.5, size), Pixels(4.5, size)), page), size);

  // The cut across both pages, in about five dashes; below 32 pixels dashes of a pixel or two
  // only blur, so the cut is one unbroken line there.
  const QLineF cut(2 * size / 16.0, 14 * size / 16.0, 14 * size / 16.0, 2 * size / 16.0);
  const double width = std::max(1.2, size / 20.0);
  QPen line(kCut, width, Qt::SolidLine, Qt::FlatCap);
  if (size >= 32) {
    line.setStyle(Qt::CustomDashLine);
    line.setDashPattern({cut.length() * 0.14 / width, cut.length() * 0.075 / width});
  }
  p.setPen(line);
  p.drawLine(cut);
  return image;
}

}  // namespace parvenel::pictures

// Draws the window's pictures into a folder (scripts/draw-pictures): the banner, the navigation
// and button glyphs and the checksum panel's small picture, each also as an "@2x" variant for
// screens of twice the density, and the program's icon at the desktop theme's sizes and as the
// Windows icon file. The results are committed, so the build does not run this.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <cstdio>
#include <functional>

#include "draw_icon.h"
#include "icon_file.h"
#include "palette.h"
#include "ui/window/pictures.h"

namespace {

using parvenel::pictures::kInk;
using parvenel::pictures::kPaper;
using Drawing = std::function<void(QPainter&)>;

const QColor kBlue(0x1f, 0x6f, 0xc8);
const QColor kGreen(0x2e, 0x9a, 0x3c);
const QColor kRed(0xd0, 0x24, 0x1c);

// Glyphs are drawn on a 16 x 16 grid whatever the picture's size; `scale` pixels per pixel of
// `size` make the variants for denser screens.
QImage Render(QSize size, int scale, const Drawing& draw) {
  QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size.width() * scale / 16.0, size.height() * scale / 16.0);
  draw(painter);
  return image;
}

QPen Pen(const QColor& colour, double width) {
  return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet of paper with a folded corner and a few lines of text.
void Page(QPainter& p, QRectF r, int lines) {
  QPainterPath sheet;
  const double fold = r.width() * 0.3;
  sheet.moveTo(r.topLeft());
  sheet.lineTo(r.right() - fold, r.top());
  sheet.lineTo(r.right(), r.top() + fold);
  sheet.lineTo(r.bottomRight());
  sheet.lineTo(r.bottomLeft());
  sheet.closeSubpath();
  p.setPen(Pen(kInk, 0.8));
  p.setBrush(kPaper);
  p.drawPath(sheet);
  p.setPen(Pen(QColor(0x8a, 0x9b, 0xb5), 0.7));
  for (int i = 0; i < lines; ++i) {
    const double y = r.top() + fold + 1.5 + i * 2.0;
    p.drawLine(QPointF(r.left() + 1.5, y), QPointF(r.right() - 1.5, y));
  }
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, double width) {
  p.setPen(Pen(colour, width));
  p.drawLine(from, to);
  const QLineF shaft(to, from);
  for (const double turn : {30.0, -30.0}) {
    QLineF barb = shaft;
    barb.setLength(width * 2.2);
    barb.setAngle(shaft.angle() + turn);
    p.drawLine(barb);
  }
}

void Disc(QPainter& p, const QColor& colour) {
  QRadialGradient shade(QPointF(6, 5), 10);
  shade.setColorAt(0, colour.lighter(150));
  shade.setColorAt(1, colour);
  p.setPen(Pen(colour.darker(140), 0.8));
  p.setBrush(shade);
  p.drawEllipse(QRectF(1, 1, 14, 14));
}

void DivideGlyph(QPainter& p) {
  Page(p, QRectF(1.5, 1.5, 9, 12), 3);
  Page(p, QRectF(6, 3, 9, 12), 3);
  p.setPen(QPen(kRed, 1.0, Qt::DashLine));
  p.drawLine(QPointF(1, 15), QPointF(15, 1));
}

void JoinGlyph(QPainter& p) {
  Page(p, QRectF(4, 2, 8, 12), 4);
  Arrow(p, QPointF(0.5, 8), QPointF(4.5, 8), kGreen, 1.4);
  Arrow(p, QPointF(15.5, 8), QPointF(11.5, 8), kGreen, 1.4);
}

void EncryptGlyph(QPainter& p) {
  p.setPen(Pen(QColor(0x80, 0x80, 0x88), 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
  p.drawLine(QPointF(4.5, 6), QPointF(4.5, 8));
  p.drawLine(QPointF(11.5, 6), QPointF(11.5, 8));
  QLinearGradient brass(QPointF(0, 7), QPointF(0, 15));
  brass.setColorAt(0, QColor(0xf6, 0xd3, 0x5b));
  brass.setColorAt(1, QColor(0xc0, 0x8a, 0x1a));
  p.setPen(Pen(QColor(0x8a, 0x60, 0x10), 0.8));
  p.setBrush(brass);
  p.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1.2, 1.2);
  p.setPen(Pen(QColor(0x5a, 0x3c, 0x08), 1.3));
  p.drawLine(QPointF(8, 10.2), QPointF(8, 12.6));
}

void HelpGlyph(QPainter& p) {
  Disc(p, kBlue);
  p.setPen(Pen(Qt::white, 1.8));
  p.setBrush(Qt::NoBrush);
  QPainterPath hook;
  hook.arcMoveTo(QRectF(5.2, 3.6, 5.6, 5.0), 160);
  hook.arcTo(QRectF(5.2, 3.6, 5.6, 5.0), 160, -250);
  hook.lineTo(8, 9.4);
  p.drawPath(hook);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(8, 12), 1.1, 1.1);
}

void AboutGlyph(QPainter& p) {
  Disc(p, QColor(0x1b, 0x8a, 0x9a));
  p.setPen(Pen(Qt::white, 2.0));
  p.drawLine(QPointF(8, 7.2), QPointF(8, 12));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(8, 4.6), 1.2, 1.2);
}

void Person(QPainter& p, QPointF head, const QColor& colour) {
  p.setPen(Pen(colour.darker(150), 0.7));
  p.setBrush(colour);
  p.drawEllipse(head, 2.3, 2.3);
  QPainterPath body;
  body.moveTo(head.x() - 4, head.y() + 8.5);
  body.cubicTo(head.x() - 4, head.y() + 3, head.x() + 4, head.y() + 3, head.x() + 4,
               head.y() + 8.5);
  body.closeSubpath();
  p.drawPath(body);
}

void CooperateGlyph(QPainter& p) {
  Person(p, QPointF(5.5, 4.5), QColor(0x4a, 0x90, 0xe2));
  Person(p, QPointF(10.5, 6), QColor(0xf0, 0x9a, 0x30));
}

void ExitGlyph(QPainter& p) {
  p.setPen(Pen(QColor(0x6b, 0x42, 0x1e), 0.9));
  p.setBrush(QColor(0xb9, 0x7a, 0x45));
  p.drawRect(QRectF(1.5, 1.5, 8, 13));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xf2, 0xd0, 0x6b));
  p.drawEllipse(QPointF(7.8, 8.5), 0.9, 0.9);
  Arrow(p, QPointF(8.5, 8), QPointF(15, 8), kRed, 1.6);
}

void SplitStartGlyph(QPainter& p) {
  p.setPen(Pen(QColor(0x70, 0x78, 0x88), 1.5));
  p.drawLine(QPointF(5.5, 10), QPointF(13.5, 1.5));
  p.drawLine(QPointF(10.5, 10), QPointF(2.5, 1.5));
  p.setPen(Pen(kRed, 1.4));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(4.5, 12.5), 2.3, 2.3);
  p.drawEllipse(QPointF(11.5, 12.5), 2.3, 2.3);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x40, 0x44, 0x50));
  p.drawEllipse(QPointF(8, 6.6), 0.9, 0.9);
}

void StopGlyph(QPainter& p) {
  p.setPen(Pen(kRed, 2.0));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(2, 2, 12, 12));
  p.drawLine(QPointF(4.2, 11.8), QPointF(11.8, 4.2));
}

void JoinStartGlyph(QPainter& p) {
  p.setPen(Pen(kBlue, 1.5));
  p.setBrush(Qt::NoBrush);
  QPainterPath upper;
  upper.moveTo(1, 3);
  upper.cubicTo(6, 3, 6, 8, 10, 8);
  QPainterPath lower;
  lower.moveTo(1, 13);
  lower.cubicTo(6, 13, 6, 8, 10, 8);
  p.drawPath(upper);
  p.drawPath(lower);
  Arrow(p, QPointF(9, 8), QPointF(15, 8), kGreen, 1.6);
}

// Three bars that grow downwards (ascending) or shrink, with an arrow beside them.
void SortGlyph(QPainter& p, bool ascending) {
  p.setPen(Pen(kInk, 1.8));
  for (int i = 0; i < 3; ++i) {
    const double length = ascending ? 3 + i * 2.5 : 8 - i * 2.5;
    const double y = 3.5 + i * 4.5;
    p.drawLine(QPointF(1.5, y), QPointF(1.5 + length, y));
  }
  Arrow(p, QPointF(13, 2), QPointF(13, 14), kBlue, 1.6);
}

void MoveGlyph(QPainter& p, bool up) {
  QPainterPath arrow;
  const double tip = up ? 1.5 : 14.5;
  const double base = 8;
  const double tail = up ? 14.5 : 1.5;
  arrow.moveTo(8, tip);
  arrow.lineTo(14.5, base);
  arrow.lineTo(10.5, base);
  arrow.lineTo(10.5, tail);
  arrow.lineTo(5.5, tail);
  arrow.lineTo(5.5, base);
  arrow.lineTo(1.5, base);
  arrow.closeSubpath();
  QLinearGradient shade(QPointF(0, 0), QPointF(16, 0));
  shade.setColorAt(0, kBlue.lighter(150));
  shade.setColorAt(1, kBlue);
  p.setPen(Pen(kBlue.darker(150), 0.8));
  p.setBrush(shade);
  p.drawPath(arrow);
}

void Cross(QPainter& p, QRectF r, double width) {
  p.setPen(Pen(kRed, width));
  p.drawLine(r.topLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomLeft());
}

void DeleteGlyph(QPainter& p) { Cross(p, QRectF(3, 3, 10, 10), 2.4); }

void ClearGlyph(QPainter& p) {
  p.setPen(Pen(kInk, 1.5));
  for (const double y : {3.0, 7.0, 11.0}) p.drawLine(QPointF(1.5, y), QPointF(9.5, y));
  Cross(p, QRectF(9.5, 8.5, 5, 5), 1.8);
}

void MagnifierOverDocument(QPainter& p) {
  Page(p, QRectF(1, 0.8, 10, 13.4), 5);
  p.setPen(Pen(QColor(0x55, 0x55, 0x60), 2.0));
  p.drawLine(QPointF(11, 11.5), QPointF(14.8, 15.2));
  QRadialGradient lens(QPointF(8.5, 8), 4);
  lens.setColorAt(0, QColor(0xe8, 0xf4, 0xff, 200));
  lens.setColorAt(1, QColor(0x9c, 0xc8, 0xf0, 200));
  p.setPen(Pen(QColor(0x30, 0x40, 0x58), 1.1));
  p.setBrush(lens);
  p.drawEllipse(QPointF(8.5, 8.5), 3.6, 3.6);
}

// The banner, drawn in pixels rather than on the glyph grid: night sky over the curve of the globe,
// rising from the left; the right part stays dark enough for the white welcome text.
QImage Banner(int scale) {
  QImage image(QSize(451, 49) * scale, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
  QLinearGradient sky(QPointF(0, 0), QPointF(451, 49));
  sky.setColorAt(0, QColor(0x06, 0x1a, 0x4a));
  sky.setColorAt(1, QColor(0x0b, 0x2e, 0x7a));
  p.fillRect(image.rect(), sky);
  QRandomGenerator stars(20240601);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 60; ++i) {
    p.setBrush(QColor(255, 255, 255, 60 + stars.bounded(150)));
    p.drawEllipse(QPointF(stars.bounded(451), stars.bounded(49)), 0.6, 0.6);
  }
  const QPointF centre(150, 520);
  const double radius = 500;
  for (int i = 6; i >= 1; --i) {
    p.setBrush(QColor(0x7f, 0xd4, 0xff, 14 * (7 - i)));
    p.drawEllipse(centre, radius + i * 2.0, radius + i * 2.0);
  }
  QRadialGradient sea(QPointF(120, 40), 360);
  sea.setColorAt(0, QColor(0x4a, 0xa8, 0xf0));
  sea.setColorAt(0.5, QColor(0x1d, 0x6c, 0xc4));
  sea.setColorAt(1, QColor(0x0a, 0x33, 0x80));
  p.setBrush(sea);
  p.drawEllipse(centre, radius, radius);
  QPainterPath globe;
  globe.addEllipse(centre, radius, radius);
  p.setClipPath(globe);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xb8, 0xe6, 0xff, 70), 0.8));
  for (int i = 1; i <= 3; ++i) p.drawEllipse(centre, radius - i * 9.0, radius - i * 9.0);
  for (const double lean : {-140.0, -40.0, 60.0, 160.0}) {
    p.drawEllipse(QPointF(centre.x() + lean, centre.y()), radius * 0.25, radius);
  }
  return image;
}

struct Picture {
  const char* Name;
  std::function<QImage(int scale)> Draw;
};

std::function<QImage(int)> Drawn(QSize size, const Drawing& draw) {
  return [size, draw](int scale) { return Render(size, scale, draw); };
}

bool Save(const QImage& image, const QString& path) {
  // For PNG Qt reads the quality as the inverse of the compression level: keep its default.
  const int quality = path.endsWith(QStringLiteral(".jpg")) ? 90 : -1;
  if (image.save(path, nullptr, quality)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  for (const char* folder : {"nav", "glyphs", "icon"}) out.mkpath(QString::fromUtf8(folder));
  const QSize glyph(16, 16);
  const Picture pictures[] = {
      {"banner.jpg", Banner},
      {"image2.png", Drawn(QSize(32, 34), MagnifierOverDocument)},
      {"nav/divide.png", Drawn(glyph, DivideGlyph)},
      {"nav/join.png", Drawn(glyph, JoinGlyph)},
      {"nav/encrypt.png", Drawn(glyph, EncryptGlyph)},
      {"nav/help.png", Drawn(glyph, HelpGlyph)},
      {"nav/about.png", Drawn(glyph, AboutGlyph)},
      {"nav/cooperate.png", Drawn(glyph, CooperateGlyph)},
      {"nav/exit.png", Drawn(glyph, ExitGlyph)},
      {"glyphs/split_start.png", Drawn(glyph, SplitStartGlyph)},
      {"glyphs/join_start.png", Drawn(glyph, JoinStartGlyph)},
      {"glyphs/stop.png", Drawn(glyph, StopGlyph)},
      {"glyphs/sort_descending.png", Drawn(glyph, [](QPainter& p) { SortGlyph(p, false); })},
      {"glyphs/sort_ascending.png", Drawn(glyph, [](QPainter& p) { SortGlyph(p, true); })},
      {"glyphs/move_up.png", Drawn(glyph, [](QPainter& p) { MoveGlyph(p, true); })},
      {"glyphs/move_down.png", Drawn(glyph, [](QPainter& p) { MoveGlyph(p, false); })},
      {"glyphs/delete.png", Drawn(glyph, DeleteGlyph)},
      {"glyphs/clear.png", Drawn(glyph, ClearGlyph)},
  };
  for (const Picture& picture : pictures) {
    const QString name = QString::fromUtf8(picture.Name);
    if (!Save(picture.Draw(1), out.filePath(name)) ||
        !Save(picture.Draw(2), out.filePath(parvenel::ui::DoubleDensityPath(name)))) {
      return 1;
    }
  }
  // The sizes of the desktop's icon theme; the window's icon and the installed ones are these.
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString name = QStringLiteral("icon/%1.png").arg(size);
    if (!Save(parvenel::pictures::ApplicationIcon(size), out.filePath(name))) return 1;
  }
  // The sizes that Windows shows: lists and title bars, the taskbar, the desktop, large views.
  QList<QImage> windowsSizes;
  for (const int size : {16, 24, 32, 48, 64, 256}) {
    windowsSizes.append(parvenel::pictures::ApplicationIcon(size));
  }
  const QString iconFile = out.filePath(QStringLiteral("icon/parvenel.ico"));
  if (!parvenel::pictures::SaveIconFile(windowsSizes, iconFile)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(iconFile));
    return 1;
  }
  return 0;
}

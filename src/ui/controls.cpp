#include "ui/controls.h"

#include <QIcon>

#include "ui/named.h"

namespace parvenel::ui {

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, const QRect& rect) {
  auto* label = Named(new QLabel(text, parent), name);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (rect.isEmpty()) {
    label->adjustSize();
    label->move(rect.topLeft());
  } else {
    label->setGeometry(rect);
  }
  return label;
}

QPushButton* NewGlyphButton(QWidget* parent, const char* name, const QString& caption,
                            const char* glyph, const QRect& rect) {
  auto* button = Named(new QPushButton(caption, parent), name);
  button->setIcon(QIcon(QString::fromUtf8(glyph)));
  button->setIconSize(QSize(16, 16));
  button->setGeometry(rect);
  return button;
}

void SetColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget.palette();
  palette.setColor(role, colour);
  widget.setPalette(palette);
}

void SetFont(QWidget& widget, int pixelSize, bool bold) {
  QFont font = widget.font();
  font.setBold(bold);
  if (pixelSize > 0) font.setPixelSize(pixelSize);
  widget.setFont(font);
}

}  // namespace parvenel::ui

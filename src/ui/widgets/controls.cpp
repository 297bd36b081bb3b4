#include "ui/widgets/controls.h"

#include <QIcon>

#include "ui/names/native.h"
#include "ui/widgets/event_hooks.h"

namespace parvenel::ui {

QFont WindowFont(int pixelSize) {
  QFont font;
  font.setFamilies(WindowFontFaces());
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  return font;
}

void Place(QWidget& widget, const QRect& rect) {
  if (rect.isEmpty()) {
    widget.adjustSize();
    widget.move(rect.topLeft());
  } else {
    widget.setGeometry(rect);
  }
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, const QRect& rect) {
  auto* label = Named(new QLabel(text, parent), name);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Place(*label, rect);
  return label;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption,
                       const QRect& rect) {
  auto* button = NewControl<QPushButton>(parent, name, rect, caption);
  // Outside a dialog an auto-default button is the default one only while it has the focus: it
  // is drawn so and Enter presses it, as on Windows.
  button->setAutoDefault(true);
  return button;
}

QPushButton* NewGlyphButton(QWidget* parent, const char* name, const QString& caption,
                            const char* glyph, const QRect& rect) {
  auto* button = NewButton(parent, name, caption, rect);
  button->setIcon(QIcon(QString::fromUtf8(glyph)));
  button->setIconSize(QSize(16, 16));
  return button;
}

void SetColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget.palette();
  palette.setColor(role, colour);
  widget.setPalette(palette);
}

void HideSelectionWithoutFocus(QLineEdit& box) {
  // Qt draws a selection in every box, focused or not, so without the focus it is drawn in the
  // box's own colours.
  const QPalette focused = box.palette();
  QPalette unfocused = focused;
  unfocused.setBrush(QPalette::Highlight, focused.brush(QPalette::Base));
  unfocused.setBrush(QPalette::HighlightedText, focused.brush(QPalette::Text));
  box.setPalette(box.hasFocus() ? focused : unfocused);
  OnFocusChange(box, [&box, focused, unfocused](bool hasFocus) {
    box.setPalette(hasFocus ? focused : unfocused);
  });
}

void SetFont(QWidget& widget, int pixelSize, bool bold) {
  QFont font = widget.font();
  font.setBold(bold);
  if (pixelSize > 0) font.setPixelSize(pixelSize);
  widget.setFont(font);
}

}  // namespace parvenel::ui

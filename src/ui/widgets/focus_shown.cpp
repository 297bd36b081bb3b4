#include "ui/widgets/focus_shown.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace parvenel::ui {

namespace {

// The focus rectangle of `control`'s style around `rect`, painted on `surface` (the control or
// its viewport).
void DrawFocusRect(QWidget& surface, const QWidget& control, const QRect& rect) {
  QStyleOptionFocusRect focus;
  focus.initFrom(&control);
  focus.rect = rect;
  focus.backgroundColor = control.palette().color(QPalette::Base);
  QPainter painter(&surface);
  control.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, &control);
}

}  // namespace

ReadOnlyBox::ReadOnlyBox(QWidget* parent) : QLineEdit(parent) { setReadOnly(true); }

void ReadOnlyBox::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  if (!hasFocus()) return;
  QStyleOptionFrame frame;
  initStyleOption(&frame);
  DrawFocusRect(*this, *this, style()->subElementRect(QStyle::SE_LineEditContents, &frame, this));
}

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {}

void ListBox::paintEvent(QPaintEvent* event) {
  QListWidget::paintEvent(event);
  // Where the first item would be, as the platform's list boxes mark it.
  if (hasFocus() && count() == 0) {
    DrawFocusRect(*viewport(), *this, QRect(0, 0, viewport()->width(), fontMetrics().height() + 2));
  }
}

}  // namespace parvenel::ui

// The one factory of the window's controls: named, placed, coloured and sized the way the
// window's layout gives them.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>
#include <utility>

#include "ui/widgets/named.h"

namespace parvenel::ui {

// The window's font, "MS Sans Serif" or the faces that stand in for it (WindowFontFaces), or the
// system's sans-serif, `pixelSize` high.
QFont WindowFont(int pixelSize);

// Gives `widget` the geometry `rect`; an empty `rect` sizes it to its content at the rect's
// position.
void Place(QWidget& widget, const QRect& rect);

// A control made as Widget(arguments..., parent), named `name` and placed at `rect`.
template <typename Widget, typename... Arguments>
Widget* NewControl(QWidget* parent, const char* name, const QRect& rect, Arguments&&... arguments) {
  auto* widget = Named(new Widget(std::forward<Arguments>(arguments)..., parent), name);
  Place(*widget, rect);
  return widget;
}

// A label drawing its text from the top left, as the platform's own labels do.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, const QRect& rect);

// A push button that Enter presses while it has the focus, as Space does; Qt's own buttons take
// Enter only in a dialog.
QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption,
                       const QRect& rect);

// A NewButton with a 16 x 16 glyph from the resources before its caption (which may be empty).
QPushButton* NewGlyphButton(QWidget* parent, const char* name, const QString& caption,
                            const char* glyph, const QRect& rect);

// Sets one colour of the widget's palette (WindowText for labels, Text and Base for edits...).
void SetColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour);

// Shows the selection of `box` only while the box has the focus, as the platform's edit boxes do;
// what is selected, and so what a copy takes, stays. Call once its colours are set.
void HideSelectionWithoutFocus(QLineEdit& box);

// Sets the font's boldness and, unless `pixelSize` is 0, its pixel size.
void SetFont(QWidget& widget, int pixelSize, bool bold);

}  // namespace parvenel::ui

// Small helpers the panels share to make their controls: named, placed, coloured and sized the
// way the window's layout gives them.
#pragma once

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

namespace parvenel::ui {

// A label drawing its text from the top left, as the platform's own labels do. An empty `rect`
// sizes the label to its text at the rect's position.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, const QRect& rect);

// A push button with a 16 x 16 glyph from the resources before its caption (which may be empty).
QPushButton* NewGlyphButton(QWidget* parent, const char* name, const QString& caption,
                            const char* glyph, const QRect& rect);

// Sets one colour of the widget's palette (WindowText for labels, Text and Base for edits...).
void SetColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour);

// Sets the font's boldness and, unless `pixelSize` is 0, its pixel size.
void SetFont(QWidget& widget, int pixelSize, bool bold);

}  // namespace parvenel::ui

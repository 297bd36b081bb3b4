// A button of the navigation strip: a flat tool button with its glyph at the top and its caption
// below it, laid out by the button itself. The styles' own layout of a caption under an icon
// leaves a 30-pixel button a caption box of 6 to 8 pixels and clips the caption to it.
#pragma once

#include <QIcon>
#include <QString>
#include <QToolButton>

namespace parvenel::ui {

class NavigationButton : public QToolButton {
 public:
  // A 16 x 16 `glyph` over `caption`; raised only while the pointer is over it. Like a speed
  // button it never takes the focus: it is pressed by the pointer, the accessibility tree or a
  // key of the window's.
  NavigationButton(const QString& caption, const QIcon& glyph, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace parvenel::ui

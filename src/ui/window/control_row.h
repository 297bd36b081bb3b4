// A row of a table from which a panel makes its like controls in one loop: the strip's buttons,
// the join panel's order buttons, the about page's links.
#pragma once

#include <QRect>
#include <Qt>

namespace parvenel::ui {

class TFrm_Main;

// The window's member that takes the control, its object name and place, its texts, and what a
// click on it calls. A row names only what its control has; the rest stays empty.
template <typename Control>
struct ControlRow {
  Control* TFrm_Main::*Member = nullptr;
  const char* Name = "";
  QRect Geometry;
  const char* Caption = "";                // shown on it (on a link: its address)
  const char* Hint = "";                   // its tool tip
  const char* Glyph = "";                  // the resource of its picture
  void (TFrm_Main::*Handler)() = nullptr;  // none: connected where its handler is defined
  Qt::Key CtrlKey = Qt::Key_unknown;       // with Ctrl, presses it
};

}  // namespace parvenel::ui

#include "ui/widgets/status_bar.h"

namespace parvenel::ui {

PanelStatusBar::PanelStatusBar(const std::vector<int>& panelWidths, QWidget* parent)
    : QStatusBar(parent) {
  setSizeGripEnabled(false);
  int left = 0;
  for (const int width : panelWidths) {
    // Plain children rather than addWidget(): the status bar's own layout would stretch them, and
    // the gauges must lie at fixed offsets over the panels.
    auto* panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(panels_.size()));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setIndent(2);
    panel->setGeometry(left, 0, width, 19);
    panels_.push_back(panel);
    left += width;
  }
}

QString PanelStatusBar::PanelText(int index) const { return panels_.at(index)->text(); }

void PanelStatusBar::SetPanelText(int index, const QString& text) {
  panels_.at(index)->setText(text);
}

int PanelStatusBar::PanelWidth(int index) const { return panels_.at(index)->width(); }

}  // namespace parvenel::ui

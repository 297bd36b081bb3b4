// The window's status bar: a row of fixed-width text panels, sunken like the platform's own.
#pragma once

#include <QLabel>
#include <QStatusBar>
#include <vector>

namespace parvenel::ui {

class PanelStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  // Panels of the given widths in pixels, from the left edge, each initially empty.
  PanelStatusBar(const std::vector<int>& panelWidths, QWidget* parent);

  // `index` counts from 0 and must name an existing panel.
  QString PanelText(int index) const;
  void SetPanelText(int index, const QString& text);
  int PanelWidth(int index) const;

 private:
  std::vector<QLabel*> panels_;
};

}  // namespace parvenel::ui

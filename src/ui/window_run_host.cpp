#include "ui/window_run_host.h"

#include <QCoreApplication>
#include <algorithm>

#include "ui/desktop.h"
#include "ui/status_bar.h"

namespace parvenel::ui {

WindowRunHost::WindowRunHost(Desktop& desktop, QProgressBar& gauge, QAbstractButton& startButton,
                             PanelStatusBar& statusBar, QLabel* planInfo)
    : desktop_(desktop),
      gauge_(gauge),
      startButton_(startButton),
      statusBar_(statusBar),
      planInfo_(planInfo) {}

void WindowRunHost::ShowMessage(const std::string& text, const std::string& caption,
                                MessageIcon icon) {
  desktop_.ShowMessage(QString::fromStdString(text), QString::fromStdString(caption), icon);
}

void WindowRunHost::ShowPlanInfo(const std::string& text) {
  if (planInfo_ != nullptr) planInfo_->setText(QString::fromStdString(text));
}

void WindowRunHost::SetProgressRange(int minimum, int maximum) {
  gauge_.setRange(minimum, maximum);
}

void WindowRunHost::SetProgressPosition(int position) {
  // QProgressBar ignores a value outside its range; the gauge it stands for clamps instead.
  gauge_.setValue(
      std::clamp(position, gauge_.minimum(), std::max(gauge_.minimum(), gauge_.maximum())));
}

void WindowRunHost::StepProgress() { SetProgressPosition(gauge_.value() + 1); }

void WindowRunHost::ShowProgress() { gauge_.show(); }

void WindowRunHost::HideProgress() { gauge_.hide(); }

void WindowRunHost::ClearStatus() { statusBar_.SetPanelText(1, QString()); }

void WindowRunHost::SetStartEnabled(bool enabled) { startButton_.setEnabled(enabled); }

void WindowRunHost::PumpMessages() { QCoreApplication::processEvents(); }

}  // namespace parvenel::ui

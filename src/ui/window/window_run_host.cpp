#include "ui/window/window_run_host.h"

#include <QCoreApplication>
#include <algorithm>

#include "ui/desktop/desktop.h"
#include "ui/widgets/status_bar.h"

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

int WindowRunHost::Position() const {
  // A QProgressBar that was reset, or never set, reports one below its minimum.
  return std::max(gauge_.value(), 0);
}

void WindowRunHost::SetProgressMaximum(int maximum) {
  // QProgressBar resets a value that falls outside a new range; a gauge keeps it, held inside.
  const int position = Position();
  gauge_.setRange(0, maximum);
  SetProgressPosition(position);
}

void WindowRunHost::SetProgressPosition(int position) {
  // QProgressBar ignores a value outside its range; a gauge holds it at the nearer end instead.
  gauge_.setValue(std::clamp(position, 0, std::max(0, gauge_.maximum())));
}

void WindowRunHost::StepProgress() { SetProgressPosition(Position() + 1); }

void WindowRunHost::ShowProgress() { gauge_.show(); }

void WindowRunHost::HideProgress() { gauge_.hide(); }

void WindowRunHost::ClearStatus() { statusBar_.SetPanelText(1, QString()); }

void WindowRunHost::SetStartEnabled(bool enabled) { startButton_.setEnabled(enabled); }

void WindowRunHost::PumpMessages() {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastPump_ < kPumpInterval) return;
  lastPump_ = now;
  QCoreApplication::processEvents();
}

}  // namespace parvenel::ui

// The window's side of a split or join run: one gauge in the status bar, the run's start button,
// the status line, message boxes through the desktop layer, and Qt's event pump.
#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <chrono>

#include "run/run_host.h"

namespace parvenel::ui {

class Desktop;
class PanelStatusBar;

class WindowRunHost : public RunHost {
 public:
  // The run's plan line goes to `planInfo` when given, else nowhere. All must outlive the host.
  WindowRunHost(Desktop& desktop, QProgressBar& gauge, QAbstractButton& startButton,
                PanelStatusBar& statusBar, QLabel* planInfo = nullptr);

  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
  void ShowPlanInfo(const std::string& text) override;
  // The window names the folder in no line of its own.
  void ShowResultFolder(const std::string&) override {}
  // The gauge shows the truncated percentage. Positions outside the range, also after the
  // maximum changes, are held at its nearer end.
  void SetProgressMaximum(int maximum) override;
  void SetProgressPosition(int position) override;
  void StepProgress() override;
  void ShowProgress() override;
  void HideProgress() override;
  // The window shows no throughput.
  void ReportBytesDone(int64_t) override {}
  // Empties status panel 1.
  void ClearStatus() override;
  void SetStartEnabled(bool enabled) override;
  // Handles all pending events, so the window repaints and a stop click is seen; at most once
  // every kPumpInterval, since a fast disk's steps come every few milliseconds.
  void PumpMessages() override;

 private:
  // A pump for every step cost a split of a cached GiB about 5% of its time, and one a frame is
  // all the eye sees; a stop click still ends the run within a step of this.
  static constexpr std::chrono::milliseconds kPumpInterval{8};

  int Position() const;

  Desktop& desktop_;
  QProgressBar& gauge_;
  QAbstractButton& startButton_;
  PanelStatusBar& statusBar_;
  QLabel* planInfo_;
  std::chrono::steady_clock::time_point lastPump_;  // none yet: the first pump handles events
};

}  // namespace parvenel::ui

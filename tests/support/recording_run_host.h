// A RunHost for tests: records every call as a line of text, and the syncs beside them when asked,
// and lets a test act on each pump.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/file_faults.h"
#include "run/run_host.h"

namespace parvenel::test_support {

struct RecordedMessage {
  std::string Text;
  std::string Caption;
  MessageIcon Icon;
};

class RecordingRunHost : public RunHost {
 public:
  // Called with the 1-based number of each pump, before it returns.
  std::function<void(int)> OnPump;

  std::vector<std::string> Events;
  std::vector<RecordedMessage> Messages;
  std::vector<std::string> PlanInfos;
  int ProgressMaximum = 0;
  int ProgressPosition = 0;
  bool ProgressVisible = false;
  bool StartEnabled = true;
  int64_t BytesDone = 0;
  int Pumps = 0;

  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override {
    Messages.push_back({text, caption, icon});
    Events.push_back("message " + text);
  }
  void ShowPlanInfo(const std::string& text) override {
    PlanInfos.push_back(text);
    Events.push_back("info " + text);
  }
  void ShowResultFolder(const std::string& path) override { Events.push_back("folder " + path); }
  void SetProgressMaximum(int maximum) override {
    ProgressMaximum = maximum;
    Events.push_back("maximum " + std::to_string(maximum));
  }
  void SetProgressPosition(int position) override {
    ProgressPosition = position;
    Events.push_back("position " + std::to_string(position));
  }
  void StepProgress() override {
    ++ProgressPosition;
    Events.push_back("step");
  }
  void ShowProgress() override {
    ProgressVisible = true;
    Events.push_back("show");
  }
  void HideProgress() override {
    ProgressVisible = false;
    Events.push_back("hide");
  }
  void ReportBytesDone(int64_t bytes) override { BytesDone = bytes; }
  void ClearStatus() override { Events.push_back("clear status"); }
  void SetStartEnabled(bool enabled) override {
    StartEnabled = enabled;
    Events.push_back(enabled ? "enable" : "disable");
  }
  void PumpMessages() override {
    ++Pumps;
    if (OnPump) OnPump(Pumps);
  }

  // Records each sync of a file or a folder as "sync <path>" among the events while the returned
  // watch lives.
  ScopedSyncWatch WatchSyncs() {
    return ScopedSyncWatch([this](const std::string& path) { Events.push_back("sync " + path); });
  }
};

}  // namespace parvenel::test_support

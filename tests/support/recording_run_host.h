// A RunHost for tests: records every call as a line of text, and the syncs beside them when asked,
// and lets a test act on each pump.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/file_faults.h"
#include "run/run_host.h"

namespace parvenel::testing {

struct RecordedMessage {
  std::string text;
  std::string caption;
  MessageIcon icon;
};

class RecordingRunHost : public RunHost {
 public:
  // Called with the 1-based number of each pump, before it returns.
  std::function<void(int)> onPump;

  std::vector<std::string> events;
  std::vector<RecordedMessage> messages;
  std::vector<std::string> planInfos;
  int progressMaximum = 0;
  int progressPosition = 0;
  bool progressVisible = false;
  bool startEnabled = true;
  int64_t bytesDone = 0;
  int pumps = 0;

  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override {
    messages.push_back({text, caption, icon});
    events.push_back("message " + text);
  }
  void ShowPlanInfo(const std::string& text) override {
    planInfos.push_back(text);
    events.push_back("info " + text);
  }
  void ShowResultFolder(const std::string& path) override { events.push_back("folder " + path); }
  void SetProgressMaximum(int maximum) override {
    progressMaximum = maximum;
    events.push_back("maximum " + std::to_string(maximum));
  }
  void SetProgressPosition(int position) override {
    progressPosition = position;
    events.push_back("position " + std::to_string(position));
  }
  void StepProgress() override {
    ++progressPosition;
    events.push_back("step");
  }
  void ShowProgress() override {
    progressVisible = true;
    events.push_back("show");
  }
  void HideProgress() override {
    progressVisible = false;
    events.push_back("hide");
  }
  void ReportBytesDone(int64_t bytes) override { bytesDone = bytes; }
  void ClearStatus() override { events.push_back("clear status"); }
  void SetStartEnabled(bool enabled) override {
    startEnabled = enabled;
    events.push_back(enabled ? "enable" : "disable");
  }
  void PumpMessages() override {
    ++pumps;
    if (onPump) onPump(pumps);
  }

  // Records each sync of a file or a folder as "sync <path>" among the events while the returned
  // watch lives.
  ScopedSyncWatch WatchSyncs() {
    return ScopedSyncWatch([this](const std::string& path) { events.push_back("sync " + path); });
  }
};

}  // namespace parvenel::testing

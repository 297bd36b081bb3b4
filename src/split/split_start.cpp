#include "split_start.h"

#include <string>

#include "platform/files.h"
#include "platform/locale.h"
#include "platform/path_text.h"
#include "platform/start_control_guard.h"
#include "split/result_folder.h"
#include "split/split_messages.h"
#include "split/split_plan.h"
#include "split/split_writer.h"

namespace parvenel {

namespace {

// The plan runs after the result folder exists; a plan that fails takes the still empty folder
// with it.
std::string PlanInResultFolder(const SplitOptions& options, SplitState& state, RunHost& host) {
  try {
    return PlanSplit(options, state, host);
  } catch (...) {
    DeleteEmptyDirectory(state.ResultDir);
    throw;
  }
}

}  // namespace

SplitOutcome btn_StartClick(const SplitOptions& options, SplitState& state, RunHost& host) {
  const std::string source = TrimText(options.SourceText);
  if (!FileExists(source)) {
    host.ShowMessage(kMissingSourceText, kErrorCaption, MessageIcon::kError);
    return SplitOutcome::kRefused;
  }
  const std::string destination = WithTrailingSeparator(TrimText(options.DestinationText));
  if (!DirectoryExists(destination)) {
    host.ShowMessage(kMissingDestinationText, kErrorCaption, MessageIcon::kError);
    return SplitOutcome::kRefused;
  }
  state.ResultDir = CreateResultFolder(destination, LocalTimeText("%H%M%S"));
  host.ShowPlanInfo(PlanInResultFolder(options, state, host));

  const StartControlGuard startDisabled(host);
  state.StopSplit = false;
  if (!SplitFile(source, state.ResultDir, state, host)) {
    host.ShowMessage(kSplitStoppedText, kInformationCaption, MessageIcon::kInformation);
    return SplitOutcome::kStopped;
  }
  host.ShowMessage(kSplitDoneText, kInformationCaption, MessageIcon::kInformation);
  return SplitOutcome::kCompleted;
}

void BitBtn2Click(SplitState& state) { state.StopSplit = true; }

}  // namespace parvenel

#include "split/split_start.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/file_size_limit.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/path_text.h"
#include "run/silent_abort.h"
#include "run/start_control_guard.h"
#include "split/result_folder.h"
#include "split/split_messages.h"
#include "split/split_plan.h"
#include "split/split_writer.h"

namespace parvenel {

SplitOutcome StartSplit(const SplitOptions& options, SplitState& state, RunHost& host,
                        const SplitDigestsSink& keepDigests) {
  // The plan comes first: it is where the source is checked, and opened, once.
  std::optional<SplitPlan> plan;
  try {
    plan.emplace(PlanSplit(options, state, host));
  } catch (const SilentAbort&) {
    return SplitOutcome::kRefused;
  }
  const std::string destination = WithTrailingSeparator(options.DestinationPath);
  if (!DirectoryExists(destination)) {
    host.ShowMessage(kMissingDestinationText, kErrorCaption, MessageIcon::kError);
    return SplitOutcome::kRefused;
  }
  // A stick's FAT would fail the first piece too large only once it has been written that far.
  const int64_t largestPiece = std::min(plan->PieceSize, plan->SourceSize);
  if (const std::optional<FileSizeLimit> limit = FileSizeLimitOf(destination);
      limit && largestPiece > limit->LargestFile) {
    host.ShowMessage(PieceTooLargeText(largestPiece, limit->LargestFile, limit->FileSystem),
                     kErrorCaption, MessageIcon::kError);
    return SplitOutcome::kRefused;
  }
  host.ShowPlanInfo(plan->Info);
  state.ResultDir = CreateResultFolder(destination, LocalTimeText("%H%M%S"));
  host.ShowResultFolder(state.ResultDir);

  const StartControlGuard startDisabled(host);
  state.StopSplit = false;
  SplitDigests digests;
  if (!SplitFile(std::move(*plan), state.ResultDir, state, host,
                 keepDigests ? &digests : nullptr)) {
    host.ShowMessage(kSplitStoppedText, kInformationCaption, MessageIcon::kInformation);
    return SplitOutcome::kStopped;
  }
  if (keepDigests) keepDigests(digests);
  host.ShowMessage(kSplitDoneText, kInformationCaption, MessageIcon::kInformation);
  return SplitOutcome::kCompleted;
}

void RequestSplitStop(SplitState& state) { state.StopSplit = true; }

}  // namespace parvenel

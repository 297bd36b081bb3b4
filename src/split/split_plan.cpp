#include "split/split_plan.h"

#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/files.h"
#include "platform/locale.h"
#include "run/silent_abort.h"
#include "split/decimal_text.h"
#include "split/split_messages.h"
#include "split/split_options.h"

namespace parvenel {

namespace {

std::string InfoText(const std::string& sizeText, int32_t pieceCount) {
  return "每份文件大小:" + sizeText + ",分割为:" + std::to_string(pieceCount) + "份";
}

// The piece size in the largest unit it reaches (bytes below one of the others), held as a float.
std::string PieceSizeText(int64_t pieceSize) {
  const SizeUnit* unit = &kSizeUnits[0];
  for (const SizeUnit& larger : kSizeUnits) {
    if (pieceSize >= larger.Multiplier) unit = &larger;
  }
  const auto value = static_cast<float>(static_cast<double>(pieceSize) / unit->Multiplier);
  return TwoDecimalsText(value, DecimalSeparator()) + std::string(unit->Text);
}

}  // namespace

int32_t PiecesFor(int64_t sourceSize, int64_t pieceSize) {
  if (sourceSize == 0) return 1;
  if (pieceSize < 1) throw std::invalid_argument("每份大小至少为1字节");
  const int64_t pieces = sourceSize / pieceSize + (sourceSize % pieceSize != 0 ? 1 : 0);
  if (pieces > std::numeric_limits<int32_t>::max()) {
    throw std::length_error("不支持分割为超过2147483647份");
  }
  return static_cast<int32_t>(pieces);
}

SplitPlan PlanSplit(const SplitOptions& options, SplitState& state, RunHost& host) {
  std::optional<File> file = File::OpenIfRegular(options.SourcePath);
  if (!file) {
    host.ShowMessage(kMissingSourceText, kErrorCaption, MessageIcon::kError);
    throw SilentAbort();
  }
  const int64_t size = file->Size();
  // Some files (those of /proc) report no size and have content all the same: their pieces
  // cannot be planned, and an empty piece would be a wrong copy.
  char probe;
  if (size == 0 && file->Read(&probe, 1) != 0) {
    host.ShowMessage(kUnknownSizeText, kErrorCaption, MessageIcon::kError);
    throw SilentAbort();
  }

  int64_t pieceSize = state.PieceSize;
  std::string sizeText;
  if (options.BySize) {
    const int64_t multiplier = UnitMultiplier(options.UnitText);
    if (multiplier != 0) pieceSize = options.SizeValue * multiplier;
    sizeText = std::to_string(options.SizeValue) + options.UnitText;
  } else {
    if (options.CountValue < 1) throw std::invalid_argument("分割份数至少为1");
    pieceSize = size / options.CountValue + (size % options.CountValue != 0 ? 1 : 0);
    sizeText = PieceSizeText(pieceSize);
  }
  const int32_t pieceCount = PiecesFor(size, pieceSize);
  state.PieceSize = pieceSize;
  state.PieceCount = pieceCount;
  return {options.SourcePath, std::move(*file), size,
          pieceSize,          pieceCount,       InfoText(sizeText, pieceCount)};
}

}  // namespace parvenel

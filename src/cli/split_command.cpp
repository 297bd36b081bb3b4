#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "commands.h"
#include "platform/files.h"
#include "size_argument.h"
#include "split/split_options.h"
#include "split/split_start.h"
#include "sums_list.h"
#include "terminal_run_host.h"

namespace parvenel::cli {

namespace {

struct SplitArguments {
  std::string Size;
  int Count = 0;
  std::string Source;
  std::string Destination;
  std::optional<std::string> Sums;  // the list to write, with --sums
};

// "N[Byte|KB|MB]".
std::string SizeForm() {
  std::string units;
  for (const SizeUnit& unit : kSizeUnits) {
    units += (units.empty() ? "" : "|") + std::string(unit.Text);
  }
  return "N[" + units + "]";
}

template <typename Number>
std::string RangeText(Number minimum, Number maximum) {
  return std::to_string(minimum) + ".." + std::to_string(maximum);
}

std::string CheckSize(const std::string& text) {
  if (ParseSizeArgument(text)) return "";
  return "expected " + SizeForm() + " with N from " + std::to_string(kMinSizeValue) + " to " +
         std::to_string(kMaxSizeValue) + ", got " + text;
}

// The list of --sums, opened before the split so that one that cannot be written stops it before
// any piece is made; it comes into place only once the split completed.
std::optional<SumsListFile> OpenSumsList(const SplitArguments& arguments) {
  if (!arguments.Sums) return std::nullopt;
  if (SameFile(*arguments.Sums, arguments.Source))
    throw std::runtime_error("校验值列表不能是待分割文件");
  return std::optional<SumsListFile>(std::in_place, *arguments.Sums, arguments.Source);
}

SplitOptions OptionsOf(const SplitArguments& arguments) {
  SplitOptions options;
  options.SourcePath = arguments.Source;
  options.DestinationPath = arguments.Destination;
  options.BySize = arguments.Count == 0;
  if (options.BySize) {
    const SizeArgument size = *ParseSizeArgument(arguments.Size);
    options.SizeValue = size.Value;
    options.UnitText = size.Unit;
  } else {
    options.CountValue = arguments.Count;
  }
  return options;
}

int RunSplit(const SplitArguments& arguments) {
  const SplitOptions options = OptionsOf(arguments);
  SplitState state;
  // Stops are caught from the first wait on: the list may be a FIFO that nobody reads.
  TerminalRunHost host(state.StopSplit, "pieces");
  return host.ExitStatusOf([&] {
    std::optional<SumsListFile> list = OpenSumsList(arguments);
    // The list is in place before the closing message says the split is done.
    SplitDigestsSink keepDigests;
    if (list) keepDigests = [&list](const SplitDigests& digests) { list->Commit(digests); };
    switch (StartSplit(options, state, host, keepDigests)) {
      case SplitOutcome::kCompleted:
        return kExitSuccess;
      case SplitOutcome::kStopped:
        return host.StoppedExitStatus();
      case SplitOutcome::kRefused:
        break;
    }
    return kExitError;
  });
}

}  // namespace

void AddSplitCommand(CLI::App& app, int& exitStatus) {
  auto arguments = std::make_shared<SplitArguments>();
  CLI::App* split = app.add_subcommand(
      "split", "Splits SOURCE into pieces Part01, Part02... in a new folder below DEST_FOLDER.");
  CLI::Option_group* mode = split->add_option_group("mode", "how to cut the source");
  mode->add_option("--size", arguments->Size,
                   "piece size " + SizeForm() + ", N " + RangeText(kMinSizeValue, kMaxSizeValue) +
                       ", unit " + std::string(kDefaultUnit))
      ->check(CheckSize);
  mode->add_option("--count", arguments->Count,
                   "number of pieces, " + RangeText(kMinCountValue, kMaxCountValue))
      ->check(CLI::Range(kMinCountValue, kMaxCountValue));
  mode->require_option(1);
  split->add_option("--sums", arguments->Sums,
                    "write the MD5s of the pieces and of SOURCE to this list, in md5sum's format");
  split->add_option("SOURCE", arguments->Source, "the file to split")->required();
  split->add_option("DEST_FOLDER", arguments->Destination, "where the result folder is created")
      ->required();
  split->callback([arguments, &exitStatus] { exitStatus = RunSplit(*arguments); });
}

}  // namespace parvenel::cli

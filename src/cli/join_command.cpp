#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "commands.h"
#include "join/join_run.h"
#include "join/piece_list.h"
#include "terminal_run_host.h"

namespace parvenel::cli {

namespace {

struct JoinArguments {
  std::string output;
  std::string folder;
  std::string order = "asc";
  std::vector<std::string> pieces;
};

// As the join panel does after the folder picker (or after Enter, for "listed").
PieceList ListedFolder(const JoinArguments& arguments) {
  PieceList list;
  ListFolderFiles(arguments.folder, list);
  if (arguments.order == "asc") SortAscending(list);
  if (arguments.order == "desc") SortDescending(list);
  // The window does nothing here; a script must not take "nothing written" for success.
  if (list.names.empty()) throw std::runtime_error(arguments.folder + "中没有可合成的文件");
  return list;
}

JoinOutcome Join(const JoinArguments& arguments, JoinState& state, RunHost& host) {
  if (arguments.pieces.empty()) {
    const PieceList list = ListedFolder(arguments);
    return btn_StartTogClick(list.names, list.folder, arguments.output, state, host);
  }
  // Each piece is named in messages as it was given.
  std::vector<Piece> pieces;
  for (const std::string& path : arguments.pieces) pieces.push_back({path, path});
  return StartJoin(std::move(pieces), arguments.output, state, host);
}

int RunJoin(const JoinArguments& arguments) {
  JoinState state;
  TerminalRunHost host(state.StopJoin, "files");
  switch (Join(arguments, state, host)) {
    case JoinOutcome::kJoined:
      return kExitSuccess;
    case JoinOutcome::kStopped:
      return host.StoppedExitStatus();
    case JoinOutcome::kMissingPiece:
    case JoinOutcome::kRefused:
    case JoinOutcome::kNothing:
      break;
  }
  return kExitError;
}

}  // namespace

void AddJoinCommand(CLI::App& app, int& exitStatus) {
  auto arguments = std::make_shared<JoinArguments>();
  CLI::App* join = app.add_subcommand("join", "Join pieces into one file, in order.");
  join->add_option("--output", arguments->output, "The joined file (replaced if it exists)")
      ->required();
  // Not in an option group: CLI11 gives a group's positionals nothing after "--".
  CLI::Option* folder =
      join->add_option("FOLDER", arguments->folder, "Join the files of this folder");
  CLI::Option* pieces =
      join->add_option("--pieces", arguments->pieces, "Join exactly these files, in this order")
          ->excludes(folder);
  join->add_option("--order", arguments->order, "Order of FOLDER's files")
      ->capture_default_str()
      ->check(CLI::IsMember({"asc", "desc", "listed"}))
      ->needs(folder)
      ->excludes(pieces);
  join->callback([arguments, folder, pieces, &exitStatus] {
    if (folder->count() == 0 && pieces->count() == 0)
      throw CLI::RequiredError("FOLDER or --pieces");
    exitStatus = RunJoin(*arguments);
  });
}

}  // namespace parvenel::cli

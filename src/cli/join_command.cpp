#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "commands.h"
#include "join/join_run.h"
#include "join/piece_list.h"
#include "md5/md5.h"
#include "platform/path_text.h"
#include "sums_list.h"
#include "terminal_run_host.h"

namespace parvenel::cli {

namespace {

// --order's words.
const std::map<std::string, ListOrder> kOrders = {{"asc", ListOrder::kAscending},
                                                  {"desc", ListOrder::kDescending},
                                                  {"listed", ListOrder::kListed}};

struct JoinArguments {
  std::string Output;
  std::string Folder;
  std::string Order = "asc";  // a word of kOrders
  std::vector<std::string> Pieces;
  std::optional<std::string> Expect;  // HEX, or @LIST
};

std::string CheckExpect(const std::string& text) {
  if (text.starts_with('@') || Md5FromHex(text)) return "";
  return "expected 32 hexadecimal digits or @LIST, got " + text;
}

// The digest --expect asks for; for @LIST, the one the list records for the output's name.
std::optional<Md5Digest> ExpectedDigest(const JoinArguments& arguments) {
  if (!arguments.Expect) return std::nullopt;
  const std::string& expect = *arguments.Expect;
  if (!expect.starts_with('@')) return Md5FromHex(expect);
  const std::string list = expect.substr(1);
  const std::string name = FileNameOf(arguments.Output);
  const std::optional<Md5Digest> recorded = RecordedDigest(list, name);
  if (!recorded) throw std::runtime_error(list + "中没有" + name + "的MD5校验值");
  return recorded;
}

PieceList ListedFolder(const JoinArguments& arguments) {
  PieceList list;
  ListFolderInOrder(arguments.Folder, kOrders.at(arguments.Order), list);
  // The window does nothing here; a script must not take "nothing written" for success.
  if (list.Names.empty()) throw std::runtime_error(arguments.Folder + "中没有可合成的文件");
  return list;
}

std::vector<Piece> PiecesToJoin(const JoinArguments& arguments) {
  if (arguments.Pieces.empty()) {
    const PieceList list = ListedFolder(arguments);
    return PiecesInFolder(list.Folder, list.Names);
  }
  // Each piece is named in messages as it was given.
  std::vector<Piece> pieces;
  for (const std::string& path : arguments.Pieces) pieces.push_back({path, path});
  return pieces;
}

int RunJoin(const JoinArguments& arguments) {
  JoinState state;
  // Stops are caught from the first wait on: the output or the list may be a FIFO.
  TerminalRunHost host(state.StopJoin, "files");
  return host.ExitStatusOf([&] {
    const std::optional<Md5Digest> expected = ExpectedDigest(arguments);
    switch (StartJoin(PiecesToJoin(arguments), arguments.Output, state, host, expected)) {
      case JoinOutcome::kJoined:
        return kExitSuccess;
      case JoinOutcome::kStopped:
        return host.StoppedExitStatus();
      case JoinOutcome::kMissingPiece:
      case JoinOutcome::kRefused:
      case JoinOutcome::kMismatch:
      case JoinOutcome::kNothing:
        break;
    }
    return kExitError;
  });
}

}  // namespace

void AddJoinCommand(CLI::App& app, int& exitStatus) {
  auto arguments = std::make_shared<JoinArguments>();
  CLI::App* join = app.add_subcommand("join", "Join pieces into one file, in order.");
  join->add_option("--output", arguments->Output, "The joined file (replaced if it exists)")
      ->required();
  // Not in an option group: CLI11 gives a group's positionals nothing after "--".
  CLI::Option* folder =
      join->add_option("FOLDER", arguments->Folder, "Join the files of this folder");
  CLI::Option* pieces =
      join->add_option("--pieces", arguments->Pieces, "Join exactly these files, in this order")
          ->excludes(folder);
  join->add_option("--expect", arguments->Expect,
                   "Put the output in place only when its MD5 is this one (32 hexadecimal digits), "
                   "or @LIST: the one a list of split --sums records for the output's name")
      ->check(CheckExpect);
  join->add_option("--order", arguments->Order, "Order of FOLDER's files")
      ->capture_default_str()
      ->check(CLI::IsMember(kOrders))
      ->needs(folder)
      ->excludes(pieces);
  join->callback([arguments, folder, pieces, &exitStatus] {
    if (folder->count() == 0 && pieces->count() == 0)
      throw CLI::RequiredError("FOLDER or --pieces");
    exitStatus = RunJoin(*arguments);
  });
}

}  // namespace parvenel::cli

// The join run: concatenates the listed pieces, in list order, into one output file, reaching
// the window (or the command line) only through RunHost.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "md5/md5.h"
#include "run/run_host.h"

namespace parvenel {

// The run-time state a join shares with the window that embeds it.
struct JoinState {
  bool StopJoin = false;  // set by the stop button, read after every step
};

// One file to append: the name its messages use and the path it is read from.
struct Piece {
  std::string Name;
  std::string Path;
};

enum class JoinOutcome {
  kJoined,        // every piece was appended and the output put in place; success was shown
  kMissingPiece,  // a piece was missing; its box was shown
  kStopped,       // the stop control ended the run; "文件组合已停止" was shown
  kRefused,       // the output is one of the pieces; its box was shown
  kMismatch,      // the joined bytes do not have the expected digest; its box was shown
  kNothing,       // there was nothing to join; nothing happened
};

// The pieces of the list: each name in `folder`, taken exactly as given, with the separator rule.
// An empty folder names no folder, so its pieces are missing rather than read from the root.
std::vector<Piece> PiecesInFolder(std::string_view folder, const std::vector<std::string>& names);

// Appends every piece, each read to its end, in order, to a new temporary file beside
// `outputPath` and puts it in that place, on the disk under its name (ReplacementFile::Commit),
// only when all were appended; the joined bytes go to the disk as they are written. The gauge
// counts files, the pump runs and the stop flag is read after every step of at most kStepBytes.
// Never returns kNothing.
// Refuses (a message box, nothing written) an output that is one of the pieces; a missing piece
// is reported in a message box and ends the run; a stop seen after a file ends it too. In all
// those cases, and when FileError is raised, any earlier file at `outputPath` is left untouched.
// With `expected`, the joined bytes go through a buffer and are digested as they are written; when
// their MD5 differs, a box says both digests and nothing is put in place (kMismatch).
JoinOutcome JoinFiles(const std::string& outputPath, const std::vector<Piece>& pieces,
                      JoinState& state, RunHost& host,
                      const std::optional<Md5Digest>& expected = std::nullopt);

// The start request with `pieces` of the caller's own making: nothing happens for none; else the
// start control is disabled for the run, StopJoin cleared, JoinFiles run and its closing message
// shown (success or stop). FileError passes on once the start control is enabled again. The
// window never passes `expected`.
JoinOutcome StartJoin(std::vector<Piece> pieces, const std::string& outputPath, JoinState& state,
                      RunHost& host, const std::optional<Md5Digest>& expected = std::nullopt);

// StartJoin of `names` in `folder` (PiecesInFolder), for the confirmed save name `outputPath` of
// "合成": both are taken as they are now, so that edits of the list during the run change nothing.
JoinOutcome StartJoinInFolder(const std::vector<std::string>& names, std::string_view folder,
                              const std::string& outputPath, JoinState& state, RunHost& host);

// Asks the running join to end after the file being appended.
void RequestJoinStop(JoinState& state);

}  // namespace parvenel

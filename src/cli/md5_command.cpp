#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "checksum_line.h"
#include "commands.h"
#include "md5/digest_text.h"
#include "md5/md5.h"
#include "md5_check.h"
#include "ordered_digests.h"
#include "terminal_run_host.h"

namespace parvenel::cli {

namespace {

struct Md5Options {
  std::vector<std::string> Files;
  std::string Text;
  bool Grouped = false;
  bool Check = false;
  bool Quiet = false;
  bool Status = false;
  bool Strict = false;
};

// Like md5sum, a file that cannot be read is reported and the others are still digested; the
// lines come in the order of the files, whichever is digested first.
int PrintFileDigests(const Md5Options& options) {
  bool stop = false;
  TerminalRunHost host(stop, "files");
  int status = kExitSuccess;
  ParallelDigests digests(WorkersPerCore(), KernelsOfTheRun());
  std::string lines;
  const bool finished = DigestInOrder(
      digests, options.Files, host, stop, [&](size_t first, std::span<const FileDigest> results) {
        for (size_t i = 0; i < results.size(); ++i) {
          const FileDigest& result = results[i];
          if (result.Digest) {
            const Md5Digest& digest = *result.Digest;
            lines += ChecksumLine(options.Grouped ? GroupedDigestText(digest) : Md5Hex(digest),
                                  options.Files[first + i]);
            lines += '\n';
            WriteLinesOnceLong(lines);
          } else {
            // Keeps the two streams in order when they share a terminal.
            WriteLines(lines);
            std::cout.flush();
            std::cerr << "parvenel-cli: " << result.Error << '\n';
            status = kExitError;
          }
        }
        WriteLines(lines);
      });
  return finished ? status : host.StoppedExitStatus();
}

CheckReport ReportOf(const Md5Options& options) {
  if (options.Status) return CheckReport::kStatusOnly;
  return options.Quiet ? CheckReport::kFailures : CheckReport::kAll;
}

}  // namespace

void AddMd5Command(CLI::App& app, int& exitStatus) {
  CLI::App* md5 = app.add_subcommand("md5", "Prints the MD5 checksum of files, or of a text.");
  md5->footer(
      "Forms: md5 [--grouped] FILE...\n"
      "       md5 --check [--quiet|--status] [--strict] LIST...\n"
      "       md5 --text TEXT");
  const auto options = std::make_shared<Md5Options>();
  CLI::Option* grouped = md5->add_flag(
      "--grouped", options->Grouped,
      "Print the checksum in upper case as four groups of eight digits, as the window does");

  // Not in an option group: CLI11 gives a group's positionals nothing after "--".
  CLI::Option* files = md5->add_option(
      "FILE", options->Files, "Files to digest, one line each (with --check: checksum lists)");
  CLI::Option* text =
      md5->add_option("--text", options->Text, "Print the digest of this text's bytes instead")
          ->excludes(grouped)
          ->excludes(files);
  CLI::Option* check =
      md5->add_flag("--check", options->Check,
                    "Read checksum lists in md5sum's formats and check the files they name")
          ->excludes(grouped)
          ->excludes(text);
  CLI::Option* quiet =
      md5->add_flag("--quiet", options->Quiet, "With --check: print no line for a file that is OK")
          ->needs(check);
  md5->add_flag("--status", options->Status,
                "With --check: print no lines, only the exit status tells")
      ->needs(check)
      ->excludes(quiet);
  md5->add_flag("--strict", options->Strict,
                "With --check: fail when a line is improperly formatted, as md5sum --strict does")
      ->needs(check);

  md5->callback([options, files, text, &exitStatus] {
    if (files->count() == 0 && text->count() == 0) {
      throw CLI::RequiredError(options->Check ? "LIST" : "FILE or --text");
    }
    if (options->Check) {
      exitStatus = CheckLists(options->Files, {ReportOf(*options), options->Strict});
    } else if (options->Files.empty()) {
      std::cout << Md5HexOfText(options->Text) << '\n';
      exitStatus = kExitSuccess;
    } else {
      exitStatus = PrintFileDigests(*options);
    }
    std::cout.flush();
    // A stop cuts short a write that waits (on a pipe nobody reads), and has its own status.
    if (!std::cout && exitStatus <= kExitError) {
      std::cerr << "parvenel-cli: cannot write the output\n";
      exitStatus = kExitError;
    }
  });
}

}  // namespace parvenel::cli

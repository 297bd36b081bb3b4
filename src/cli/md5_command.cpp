#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "commands.h"
#include "md5/digest_text.h"
#include "md5/md5.h"
#include "platform/file_error.h"

namespace parvenel::cli {

namespace {

struct Md5Options {
  std::vector<std::string> files;
  std::string text;
  bool grouped = false;
};

// md5sum's line: a name holding a backslash, a newline or a carriage return is escaped and the
// line marked with a leading backslash, so that `md5sum -c` reads every name back.
std::string ChecksumLine(const std::string& digestText, const std::string& name) {
  std::string escaped;
  bool marked = false;
  for (const char c : name) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default:
        escaped += c;
        continue;
    }
    marked = true;
  }
  return (marked ? "\\" : "") + digestText + "  " + escaped;
}

// Like md5sum, a file that cannot be read is reported and the others are still digested.
int PrintFileDigests(const Md5Options& options) {
  int status = kExitSuccess;
  for (const std::string& file : options.files) {
    try {
      const Md5Digest digest = Md5OfFile(file);
      std::cout << ChecksumLine(options.grouped ? GroupedDigestText(digest) : Md5Hex(digest), file)
                << '\n';
    } catch (const FileError& error) {
      std::cout.flush();  // keeps the two streams in order when they share a terminal
      std::cerr << "parvenel-cli: " << error.what() << '\n';
      status = kExitError;
    }
  }
  return status;
}

}  // namespace

void AddMd5Command(CLI::App& app, int& exitStatus) {
  CLI::App* md5 = app.add_subcommand("md5", "Prints the MD5 checksum of files, or of a text.");
  md5->footer("Forms: md5 [--grouped] FILE...\n       md5 --text TEXT");
  const auto options = std::make_shared<Md5Options>();
  CLI::Option* grouped = md5->add_flag(
      "--grouped", options->grouped,
      "Print the checksum in upper case as four groups of eight digits, as the window does");

  // Not in an option group: CLI11 gives a group's positionals nothing after "--".
  CLI::Option* files = md5->add_option("FILE", options->files, "Files to digest, one line each");
  CLI::Option* text =
      md5->add_option("--text", options->text, "Print the digest of this text's bytes instead")
          ->excludes(grouped)
          ->excludes(files);

  md5->callback([options, files, text, &exitStatus] {
    if (files->count() == 0 && text->count() == 0) {
      throw CLI::RequiredError("FILE or --text");
    }
    if (options->files.empty()) {
      std::cout << Md5HexOfText(options->text) << '\n';
      exitStatus = kExitSuccess;
    } else {
      exitStatus = PrintFileDigests(*options);
    }
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "parvenel-cli: cannot write the output\n";
      exitStatus = kExitError;
    }
  });
}

}  // namespace parvenel::cli

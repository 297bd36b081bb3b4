#include <clocale>
#include <exception>
#include <iostream>
#include <string>

#include "cli_main.h"
#include "commands.h"
#include "version.h"

int parvenel::cli::Main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");

  CLI::App app{"Splits files into pieces, joins pieces, and computes MD5 checksums.",
               "parvenel-cli"};
  app.set_version_flag("--version", std::string("parvenel-cli ") + kVersionText);
  // On Windows CLI11 would take "/data" for an option; it is a path there too (on the current
  // drive). Set before the verbs are added, which take it over.
  app.allow_windows_style_options(false);
  app.require_subcommand(1, 1);
  int exitStatus = kExitSuccess;
  AddSplitCommand(app, exitStatus);
  AddJoinCommand(app, exitStatus);
  AddMd5Command(app, exitStatus);

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& done) {
    return app.exit(done);
  } catch (const CLI::ParseError& wrongUsage) {
    app.exit(wrongUsage);
    return kExitUsage;
  } catch (const std::exception& error) {
    std::cerr << "parvenel-cli: " << error.what() << '\n';
    return kExitError;
  }
  return exitStatus;
}

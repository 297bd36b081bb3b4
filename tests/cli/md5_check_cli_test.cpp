#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "run_cli.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::CommandOptions;
using test_support::CommandResult;
using test_support::ReadFile;
using test_support::RunCli;
using test_support::RunCommand;
using test_support::WriteFile;

constexpr char kMd5sum[] = "/usr/bin/md5sum";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// The summary warnings of a report on standard error, without the program's name: the lines
// md5sum and we word alike. The others are the files' own errors.
std::vector<std::string> Warnings(const std::string& err) {
  std::vector<std::string> warnings;
  for (const std::string& line : Lines(err)) {
    const std::string text = line.substr(line.find(": ") + 2);
    if (text.starts_with("WARNING: ") ||
        text.ends_with(": no properly formatted checksum lines found"))
      warnings.push_back(text);
  }
  return warnings;
}

// The messages on standard error, each starting with the program's name (a message may span
// lines: names can hold newlines).
size_t MessageCount(const std::string& err, const std::string& program) {
  const std::vector<std::string> lines = Lines(err);
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.starts_with(program + ": "); });
}

// Files with every kind of name md5sum escapes, and lists of them written by md5sum itself: in
// text and binary mode and tagged; then a file is changed, one removed, and lists damaged.
class Md5CheckCli : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string name :
         {"plain", "with space.bin", "back\\slash", "new\nline", "carriage\rreturn", "binary.bin",
          "tagged", "changed", "missing"}) {
      WriteFile(Path(name), test_support::RandomBytes(5000 + name.size(), name.size()));
    }
    List("text.md5", {"plain", "with space.bin", "back\\slash", "new\nline", "carriage\rreturn"});
    List("binary.md5", {"-b", "binary.bin", "back\\slash"});
    List("tagged.md5", {"--tag", "tagged", "new\nline", "with space.bin"});
    List("changed.md5", {"plain", "changed", "tagged"});
    List("missing.md5", {"missing", "plain"});
    std::string changed = ReadFile(Path("changed"));
    changed[1234] ^= 1;
    WriteFile(Path("changed"), changed);
    std::filesystem::remove(Path("missing"));

    const std::string text = ReadFile(Path("text.md5"));
    // One line cut short in the middle, as a damaged copy would have it.
    const size_t secondLine = text.find('\n') + 1;
    WriteFile(Path("damaged.md5"), text.substr(0, secondLine) + text.substr(secondLine, 20) + "\n" +
                                       text.substr(text.find('\n', secondLine) + 1));
    WriteFile(Path("unusable.md5"), "not a checksum line\nMD5 (plain) = 1234\n");
    std::string crlf;
    for (const std::string& line : Lines(ReadFile(Path("binary.md5")))) crlf += line + "\r\n";
    WriteFile(Path("crlf.md5"), crlf);
    // BSD's reversed form, which md5sum never writes but reads; after it, md5sum takes the
    // blank of its own lines as part of the name.
    WriteFile(Path("reversed.md5"), ReadFile(Path("text.md5")).substr(0, 32) + " plain\n");
    // Tools on Windows open their lists with such a line, which md5sum counts as improperly
    // formatted and passes.
    WriteFile(Path("foreign.md5"), "; made by a Windows tool\r\n" + crlf);
  }

  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  // Writes the list `name` with what `md5sum arguments...` prints in the folder.
  void List(const std::string& name, const std::vector<std::string>& arguments) {
    const CommandResult sums = RunCommand(kMd5sum, arguments, {folder_});
    ASSERT_EQ(sums.ExitStatus, 0) << sums.Err;
    WriteFile(Path(name), sums.Out);
  }

  CommandResult Check(const std::vector<std::string>& options,
                      const std::vector<std::string>& lists, bool ours,
                      bool mergeStreams = false) const {
    std::vector<std::string> arguments =
        ours ? std::vector<std::string>{"md5", "--check"} : std::vector<std::string>{"-c"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), lists.begin(), lists.end());
    const CommandOptions in{folder_, mergeStreams};
    return ours ? RunCli(arguments, in) : RunCommand(kMd5sum, arguments, in);
  }

  test_support::TempDir dir_;
  const std::string folder_ = [this] {
    std::filesystem::create_directory(dir_ / "files");
    return dir_ / "files";
  }();
};

TEST_F(Md5CheckCli, ReportsEveryKindOfLineAsMd5sumDoes) {
  const CommandResult result = Check({}, {"text.md5", "binary.md5", "tagged.md5"}, true);

  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(
      result.Out,
      "plain: OK\nwith space.bin: OK\nback\\slash: OK\n\\new\\nline: OK\ncarriage\rreturn: "
      "OK\nbinary.bin: OK\nback\\slash: OK\ntagged: OK\n\\new\\nline: OK\nwith space.bin: OK\n");
}

struct CheckCase {
  const char* label;
  std::vector<std::string> lists;
  int exitStatus;  // without --strict, as md5sum's
};

void PrintTo(const CheckCase& check, std::ostream* out) { *out << check.label; }

class Md5CheckCliAgainstMd5sum : public Md5CheckCli,
                                 public ::testing::WithParamInterface<CheckCase> {};

TEST_P(Md5CheckCliAgainstMd5sum, PrintsWhatMd5sumPrintsInEachReportAndExitsAsItDoes) {
  EXPECT_EQ(Check({}, GetParam().lists, true).ExitStatus, GetParam().exitStatus);
  for (const std::vector<std::string>& options : {std::vector<std::string>{},
                                                  {"--quiet"},
                                                  {"--status"},
                                                  {"--strict"},
                                                  {"--status", "--strict"}}) {
    SCOPED_TRACE(::testing::PrintToString(options));
    const CommandResult ours = Check(options, GetParam().lists, true);
    const CommandResult theirs = Check(options, GetParam().lists, false);

    EXPECT_EQ(ours.ExitStatus, theirs.ExitStatus) << ours.Err;
    EXPECT_EQ(ours.Out, theirs.Out);
    EXPECT_EQ(Warnings(ours.Err), Warnings(theirs.Err));
    // Each file that could not be read has its error line, as in md5sum, even with --status.
    EXPECT_EQ(MessageCount(ours.Err, "parvenel-cli"), MessageCount(theirs.Err, kMd5sum))
        << ours.Err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, Md5CheckCliAgainstMd5sum,
    ::testing::Values(
        CheckCase{"AllIntact", {"text.md5", "binary.md5", "tagged.md5"}, 0},
        CheckCase{"AChangedByte", {"changed.md5"}, 1},
        CheckCase{"AMissingFile", {"missing.md5", "text.md5"}, 1},
        CheckCase{"ADamagedLine", {"damaged.md5"}, 0},
        CheckCase{"AForeignCommentLine", {"foreign.md5"}, 0},
        CheckCase{"AFolderForAList", {".", "tagged.md5"}, 1},
        CheckCase{"NoUsableLine", {"unusable.md5", "tagged.md5"}, 1},
        CheckCase{"AMissingList", {"no such list", "tagged.md5"}, 1},
        CheckCase{"CarriageReturnsEndingLines", {"crlf.md5"}, 0},
        CheckCase{"ReversedFormThenMarkedLines", {"reversed.md5", "text.md5"}, 1},
        CheckCase{"AllAtOnce", {"text.md5", "changed.md5", "damaged.md5", "missing.md5"}, 1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Md5CheckCli, AnUnreadableFilesErrorComesBeforeItsLine) {
  const CommandResult result = Check({}, {"missing.md5"}, true, true);

  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_EQ(result.Out,
            "parvenel-cli: No such file or directory: missing\n"
            "missing: FAILED open or read\n"
            "plain: OK\n"
            "parvenel-cli: WARNING: 1 listed file could not be read\n");
}

TEST_F(Md5CheckCli, ADamagedLineIsCountedAndFailsOnlyWithStrict) {
  const CommandResult result = Check({}, {"damaged.md5"}, true);
  EXPECT_EQ(result.Out, "plain: OK\nback\\slash: OK\n\\new\\nline: OK\ncarriage\rreturn: OK\n");
  EXPECT_EQ(result.Err, "parvenel-cli: WARNING: 1 line is improperly formatted\n");
  EXPECT_EQ(result.ExitStatus, 0);

  const CommandResult strict = Check({"--strict"}, {"damaged.md5"}, true);
  EXPECT_EQ(strict.Out, result.Out);
  EXPECT_EQ(strict.Err, result.Err);
  EXPECT_EQ(strict.ExitStatus, 1);
}

TEST_F(Md5CheckCli, ALineLongerThanAnyValidOneIsImproperlyFormattedAndSkipped) {
  const std::string plain = ReadFile(Path("text.md5")).substr(0, 32) + "  plain\n";
  WriteFile(Path("long.md5"), plain.substr(0, 34) + std::string(64 * 1024 * 1024, 'n') + "\n" +
                                  plain + std::string(3 * 1024 * 1024, '\0'));

  const CommandResult result = Check({}, {"long.md5"}, true);
  EXPECT_EQ(result.Out, "plain: OK\n");
  EXPECT_EQ(result.Err, "parvenel-cli: WARNING: 2 lines are improperly formatted\n");
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_EQ(Check({"--strict"}, {"long.md5"}, true).ExitStatus, 1);
}

TEST_F(Md5CheckCli, WrongUsageExits2) {
  const std::vector<std::vector<std::string>> kWrong = {
      {"md5", "--check"},
      {"md5", "--check", "--grouped", "text.md5"},
      {"md5", "--check", "--text", "abc"},
      {"md5", "--quiet", "plain"},
      {"md5", "--status", "plain"},
      {"md5", "--check", "--quiet", "--status", "text.md5"},
      {"md5", "--strict", "plain"},
  };
  for (const std::vector<std::string>& arguments : kWrong) {
    const CommandResult result = RunCli(arguments, {folder_});
    EXPECT_EQ(result.ExitStatus, 2) << ::testing::PrintToString(arguments);
    EXPECT_EQ(result.Out, "");
  }
}

}  // namespace
}  // namespace parvenel

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assorted_files.h"
#include "md5/md5_lanes.h"
#include "run_cli.h"
#include "temp_dir.h"
#ifndef _WIN32
#include "run_cli_posix.h"
#endif

namespace parvenel {
namespace {

using test_support::CommandOptions;
using test_support::CommandResult;
using test_support::RunCli;
using test_support::RunCommand;

constexpr char kMd5sum[] = "/usr/bin/md5sum";

class Md5CliTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& content) {
    const std::string path = dir_ / name;
    test_support::WriteFile(path, content);
    return path;
  }

  test_support::TempDir dir_;
};

TEST_F(Md5CliTest, PrintsWhatMd5sumPrintsAndReadsBack) {
#ifdef _WIN32
  GTEST_SKIP() << "md5sum is a Linux program; scripts/test-windows holds parvenel-cli.exe against "
                  "it";
#endif
  // Names md5sum escapes (backslash, newline) beside plain ones.
  const std::vector<std::string> files = {
      Write("empty", ""), Write("with space.bin", test_support::RandomBytes(100000, 1)),
      Write("back\\slash", "abc"), Write("new\nline", test_support::RandomBytes(64, 2))};
  std::vector<std::string> arguments = {"md5"};
  arguments.insert(arguments.end(), files.begin(), files.end());
  const CommandResult ours = RunCli(arguments);
  ASSERT_EQ(ours.ExitStatus, 0) << ours.Err;
  EXPECT_EQ(ours.Err, "");
  EXPECT_EQ(ours.Out, RunCommand(kMd5sum, files).Out);

  const std::string list = Write("list.md5", ours.Out);
  const CommandResult check = RunCommand(kMd5sum, {"-c", "--strict", list});
  EXPECT_EQ(check.ExitStatus, 0) << check.Out << check.Err;
}

// Windows paths hold backslashes, which separate folders there and are written as they are.
TEST_F(Md5CliTest, GroupedPrintsTheWindowsForm) {
  const std::string empty = Write("empty", "");
  const std::string abc = Write("abc", "abc");
  const CommandResult result = RunCli({"md5", "--grouped", empty, abc});
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_EQ(result.Out, "D41D8CD9-8F00B204-E9800998-ECF8427E  " + empty + "\n" +
                            "90015098-3CD24FB0-D6963F7D-28E17F72  " + abc + "\n");
}

TEST_F(Md5CliTest, TextDigestIsTheDigestOfAFileWithThoseBytes) {
#ifdef _WIN32
  GTEST_SKIP() << "md5sum is a Linux program; TextReachesTheProgramAsUtf8 stands in on Windows";
#endif
  for (const std::string text : {"", "abc", "message digest", "\xE5\x8A\xA0\xE5\xAF\x86"}) {
    const std::string file = Write("text", text);
    const std::string fileLine = RunCommand(kMd5sum, {file}).Out;
    const CommandResult result = RunCli({"md5", "--text", text});
    EXPECT_EQ(result.ExitStatus, 0);
    EXPECT_EQ(result.Out, fileLine.substr(0, 32) + "\n") << '"' << text << '"';
  }
  EXPECT_EQ(RunCli({"md5", "--text", "abc"}).Out, "900150983cd24fb0d6963f7d28e17f72\n");
}

TEST_F(Md5CliTest, UnreadableFilesAreReportedAndTheOthersStillDigested) {
#ifdef _WIN32
  GTEST_SKIP() << "the reasons are the system's texts in the user's language; "
                  "NamesOutsideTheCodePageAndUnreadableFiles stands in on Windows";
#endif
  const std::string abc = Write("abc", "abc");
  const std::string missing = dir_ / "missing";
  const CommandResult result = RunCli({"md5", missing, abc, dir_.Path()});
  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_EQ(result.Out, "900150983cd24fb0d6963f7d28e17f72  " + abc + "\n");
  EXPECT_EQ(result.Err, "parvenel-cli: No such file or directory: " + missing + "\n" +
                            "parvenel-cli: Is a directory: " + dir_.Path() + "\n");
}

#ifdef _WIN32
TEST_F(Md5CliTest, TextReachesTheProgramAsUtf8) {
  // Digests of the UTF-8 bytes, by md5sum: Chinese (in code page 936), Thai and an emoji (in none).
  const struct {
    const char* text;
    const char* digest;
  } cases[] = {{"\xE5\x8A\xA0\xE5\xAF\x86", "56563edf23b9d717dc63981b8836fc60"},
               {"\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2-\xF0\x9F\x98\x80",
                "46a3cbc4b08f8b44ad72c78b0733fe66"}};
  for (const auto& c : cases) {
    const CommandResult result = RunCli({"md5", "--text", c.text});
    EXPECT_EQ(result.ExitStatus, 0);
    EXPECT_EQ(result.Out, std::string(c.digest) + "\n");
  }
}

TEST_F(Md5CliTest, NamesOutsideTheCodePageAndUnreadableFiles) {
  const std::string wide = Write("\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2.bin", "abc");
  const std::string missing = dir_ / "missing";
  const CommandResult result = RunCli({"md5", "--grouped", wide, missing, dir_.Path()});
  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_NE(result.Out.find("90015098-3CD24FB0-D6963F7D-28E17F72  "), std::string::npos);
  EXPECT_NE(result.Out.find("\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2.bin\n"), std::string::npos);
  const size_t firstEnd = result.Err.find('\n');
  ASSERT_NE(firstEnd, std::string::npos) << result.Err;
  EXPECT_TRUE(result.Err.substr(0, firstEnd).ends_with(": " + missing)) << result.Err;
  EXPECT_TRUE(result.Err.ends_with(": " + dir_.Path() + "\n")) << result.Err;
  EXPECT_EQ(result.Err.rfind("parvenel-cli: ", 0), 0u) << result.Err;
}
#endif

// Sets of files where later ones finish first: a large file ahead of small ones, unreadable ones
// in the middle, a file named twice. "{missing}" and "{folder}" cannot be read.
class Md5CliInParallel : public Md5CliTest,
                         public ::testing::WithParamInterface<std::vector<std::string>> {
 protected:
  void SetUp() override {
    Write("large", test_support::RandomBytes(24 << 20, 9));
    for (int i = 1; i <= 40; ++i)
      Write("small" + std::to_string(i), test_support::RandomBytes(i, i));
    std::filesystem::create_directory(dir_ / "folder");
  }

  // What a run for this one file alone prints on a terminal: its line, or its error.
  std::string SerialOutput(const std::string& name) {
    return RunCli({"md5", dir_ / name}, {"", true}).Out;
  }
};

TEST_P(Md5CliInParallel, PrintsWhatOneFileAtATimePrints) {
  std::vector<std::string> arguments = {"md5"};
  std::vector<std::string> paths;
  std::string serial;
  for (const std::string& name : GetParam()) {
    paths.push_back(dir_ / name);
    serial += SerialOutput(name);
  }
  arguments.insert(arguments.end(), paths.begin(), paths.end());
  const bool unreadable = serial.find("parvenel-cli: ") != std::string::npos;

  // Both streams into one file, as on one terminal: each error where its file's line would be.
  const CommandResult merged = RunCli(arguments, {"", true});
  EXPECT_EQ(merged.ExitStatus, unreadable ? 1 : 0);
  EXPECT_EQ(merged.Out, serial);

#ifndef _WIN32
  const CommandResult ours = RunCli(arguments);
  EXPECT_EQ(ours.Out, RunCommand(kMd5sum, paths).Out);
#endif
}

std::vector<std::string> ManySmallFilesWithGaps() {
  std::vector<std::string> names;
  for (int i = 1; i <= 40; ++i)
    names.push_back(i % 7 == 0 ? "missing" : "small" + std::to_string(i));
  return names;
}

INSTANTIATE_TEST_SUITE_P(
    FileSets, Md5CliInParallel,
    ::testing::Values(std::vector<std::string>{"large", "small1", "missing", "small2", "folder",
                                               "small3"},
                      std::vector<std::string>{"missing", "large", "folder"},
                      std::vector<std::string>{"small5", "large", "small5", "large"},
                      std::vector<std::string>{"small1", "small2", "large"},
                      std::vector<std::string>{"folder", "missing"}, ManySmallFilesWithGaps()));

// The assorted files, which take turns between memory and the disk, with the reference digests;
// `options` may choose the kernels.
void ExpectReferenceDigestsOfAssortedFiles(const test_support::TempDir& dir,
                                           CommandOptions options = {}) {
  const std::vector<std::string> contents = test_support::WriteAssortedFiles(dir);
  std::vector<std::string> arguments = {"md5"};
  std::string expected;
  for (size_t i = 0; i < contents.size(); ++i) {
    const std::string name = "f" + std::to_string(i);
    arguments.push_back(name);
    expected += test_support::ReferenceMd5HexOfBytes(contents[i]) + "  " + name + "\n";
  }
  options.WorkingDirectory = dir.Path();
  const CommandResult result = RunCli(arguments, options);
  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(result.Out, expected);
}

TEST_F(Md5CliTest, ManyFilesOfAssortedLengthsHaveTheReferenceDigests) {
  ExpectReferenceDigestsOfAssortedFiles(dir_);
}

#ifndef _WIN32
// Each kernel forced, AVX2 also where AVX-512 is, on one core and on every core.
class Md5CliKernels : public Md5CliTest,
                      public ::testing::WithParamInterface<std::tuple<const char*, int>> {};

TEST_P(Md5CliKernels, ManyFilesOfAssortedLengthsHaveTheReferenceDigests) {
  const auto& [kernel, cores] = GetParam();
  const Md5CpuFeatures cpu = DetectMd5CpuFeatures();
  if ((kernel == std::string("avx2") && !cpu.Avx2) ||
      (kernel == std::string("avx512") && !cpu.Avx512f)) {
    GTEST_SKIP() << "this CPU has no " << kernel;
  }
  const test_support::ScopedCores pinned(cores);
  ExpectReferenceDigestsOfAssortedFiles(
      dir_, {.Environment = {std::string("PARVENEL_MD5_KERNELS=") + kernel}});
}

INSTANTIATE_TEST_SUITE_P(ForcedKernels, Md5CliKernels,
                         ::testing::Combine(::testing::Values("scalar", "avx2", "avx512"),
                                            ::testing::Values(1, CPU_SETSIZE)),
                         [](const auto& info) {
                           const int cores = std::get<1>(info.param);
                           return std::string(std::get<0>(info.param)) +
                                  (cores == 1 ? "_one_core" : "_every_core");
                         });

TEST_F(Md5CliTest, AnUnknownKernelIsAnError) {
  const CommandResult result =
      RunCli({"md5", Write("abc", "abc")}, {.Environment = {"PARVENEL_MD5_KERNELS=sse9"}});
  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err, "parvenel-cli: PARVENEL_MD5_KERNELS=sse9: not scalar, avx2 or avx512\n");
}

// Their sizes say nothing of what they hold: /proc's say 0, /sys's a page.
TEST_F(Md5CliTest, FilesWhoseSizeLiesAreDigestedAsMd5sumDigestsThem) {
  const std::vector<std::string> files = {"/proc/version", "/sys/devices/system/cpu/possible"};
  const CommandResult ours = RunCli({"md5", files[0], files[1]});
  EXPECT_EQ(ours.ExitStatus, 0) << ours.Err;
  EXPECT_EQ(ours.Err, "");
  EXPECT_EQ(ours.Out, RunCommand(kMd5sum, files).Out);
}
#endif

TEST_F(Md5CliTest, WrongUsageExits2) {
  const std::string abc = Write("abc", "abc");
  const std::vector<std::vector<std::string>> kWrong = {{"md5"},
                                                        {"md5", "--grouped"},
                                                        {"md5", "--text", "a", abc},
                                                        {"md5", "--grouped", "--text", "a"}};
  for (const std::vector<std::string>& arguments : kWrong) {
    const CommandResult result = RunCli(arguments);
    EXPECT_EQ(result.ExitStatus, 2) << ::testing::PrintToString(arguments);
    EXPECT_EQ(result.Out, "");
  }
}

}  // namespace
}  // namespace parvenel

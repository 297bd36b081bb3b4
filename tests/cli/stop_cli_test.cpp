// parvenel-cli under signals and odd paths: whatever moment a signal comes, a run either
// completes or stops with nothing of the output in place, and paths mean what they say.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "run_cli_posix.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using testing::ReadFile;
using testing::RunCli;
using testing::SortedNames;
using testing::TempDir;
using testing::WriteFile;

using namespace std::chrono_literals;

constexpr size_t kMiB = 1024 * 1024;

// Runs parvenel-cli with its output thrown away, sends `signal` after `delay` unless it has
// ended by then, and returns its exit status.
int ExitStatusWhenSignalled(const std::vector<std::string>& arguments, int signal,
                            std::chrono::microseconds delay) {
  const pid_t child =
      testing::StartCommand(PARVENEL_CLI_PATH, arguments, {}, "/dev/null", "/dev/null");
  std::this_thread::sleep_for(delay);
  ::kill(child, signal);
  return testing::ExitStatusOf(child);
}

// How long a run of parvenel-cli takes here, so that signals fall inside runs.
std::chrono::microseconds DurationOf(const std::vector<std::string>& arguments) {
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(RunCli(arguments).exitStatus, 0);
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               started);
}

// A moment from the start of a run to a little past its end.
std::chrono::microseconds RandomMoment(std::mt19937& random, std::chrono::microseconds duration) {
  return std::chrono::microseconds(random() % (duration.count() * 5 / 4 + 1));
}

class StopCli : public ::testing::Test {
 protected:
  StopCli() {
    std::filesystem::create_directory(dest);
    WriteFile(source, testing::RandomBytes(48 * kMiB, 3));
    const testing::CommandResult split = RunCli({"split", "--size", "4MB", source, dest});
    EXPECT_EQ(split.exitStatus, 0) << split.err;
    pieces = dest + "/" + SortedNames(dest).front();
  }

  void WriteEarlierOutput() { WriteFile(output, "earlier output"); }

  // The folder holds the output and nothing else: no temporary file was left.
  void ExpectOnlyTheOutputBeside() {
    EXPECT_EQ(SortedNames(outputs.Path()), std::vector<std::string>{"joined"});
  }

  TempDir dir;
  TempDir outputs;
  const std::string source = dir / "source";
  const std::string dest = dir / "dest";
  const std::string output = outputs / "joined";
  std::string pieces;
};

TEST_F(StopCli, AJoinStoppedOrCompletedAtRandomMomentsIsNeverHalfDone) {
  std::mt19937 random(17);
  const std::string whole = ReadFile(source);
  const auto duration = DurationOf({"join", "--output", output, pieces});
  int stopped = 0;
  for (int round = 0; round < 10; ++round) {
    WriteEarlierOutput();
    const auto delay = RandomMoment(random, duration);
    SCOPED_TRACE(std::to_string(delay.count()) + " us");
    const int status = ExitStatusWhenSignalled({"join", "--output", output, pieces}, SIGINT, delay);
    if (status == 130) {
      ++stopped;
      EXPECT_EQ(ReadFile(output), "earlier output");
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_TRUE(ReadFile(output) == whole);
    }
    ExpectOnlyTheOutputBeside();
  }
  RecordProperty("stopped", stopped);
}

TEST_F(StopCli, ASplitStoppedAtRandomMomentsLeavesWholePiecesOfTheSourceAndNoEmptyOne) {
  std::mt19937 random(29);
  const std::string whole = ReadFile(source);
  const auto duration = DurationOf({"split", "--size", "4MB", source, outputs.Path()});
  int stopped = 0;
  for (int round = 0; round < 10; ++round) {
    const auto delay = RandomMoment(random, duration);
    SCOPED_TRACE(std::to_string(delay.count()) + " us");
    TempDir into;
    const int status =
        ExitStatusWhenSignalled({"split", "--size", "4MB", source, into.Path()}, SIGINT, delay);
    const std::vector<std::string> folders = SortedNames(into.Path());
    std::string written;
    for (const std::string& folder : folders) {
      for (const std::string& piece : SortedNames(into / folder)) {
        const std::string content = ReadFile(into / (folder + "/" + piece));
        EXPECT_FALSE(content.empty()) << piece;
        written += content;
      }
    }
    if (status == 130) {
      ++stopped;
      EXPECT_TRUE(whole.compare(0, written.size(), written) == 0) << "not a prefix";
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_TRUE(written == whole);
    }
  }
  RecordProperty("stopped", stopped);
}

TEST_F(StopCli, TermAndHangUpStopAJoinAsCtrlCDoesAndKillLeavesNothing) {
  const struct {
    int signal;
    int status;
  } cases[] = {{SIGTERM, 143}, {SIGHUP, 129}, {SIGKILL, 137}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    WriteEarlierOutput();
    EXPECT_EQ(ExitStatusWhenSignalled({"join", "--output", output, pieces}, c.signal, 5ms),
              c.status);
    EXPECT_EQ(ReadFile(output), "earlier output");
    // Even a kill leaves no temporary file: the output was written with no name.
    ExpectOnlyTheOutputBeside();
  }
}

TEST(ExactPathsCli, TheCommandLineTrimsNothing) {
  TempDir dir;
  WriteFile(dir / "data", "wrong");
  WriteFile(dir / "data ", "right");
  std::filesystem::create_directories(dir / "p");
  std::filesystem::create_directories(dir / "p ");
  WriteFile(dir / "p/Part01", "wrong");
  WriteFile(dir / "p /Part01", "right");
  std::filesystem::create_directories(dir / "dest");

  EXPECT_EQ(RunCli({"split", "--count", "1", dir / "data ", dir / "dest"}).exitStatus, 0);
  const std::string folder = dir / ("dest/" + SortedNames(dir / "dest").front());
  EXPECT_EQ(ReadFile(folder + "/Part01"), "right");

  EXPECT_EQ(RunCli({"join", "--output", dir / "joined", dir / "p "}).exitStatus, 0);
  EXPECT_EQ(ReadFile(dir / "joined"), "right");

  EXPECT_EQ(RunCli({"md5", "--", dir / "data "}).exitStatus, 0);
  EXPECT_EQ(RunCli({"split", "--count", "1", dir / "data  ", dir / "dest"}).exitStatus, 1);
}

}  // namespace
}  // namespace parvenel

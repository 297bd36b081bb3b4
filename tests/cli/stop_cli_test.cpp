// parvenel-cli under signals and odd paths: whatever moment a signal comes, a run either
// completes or stops with nothing of the output in place, a stop ends any wait on a FIFO, and
// paths mean what they say.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <thread>

#include "page_cache.h"
#include "run_cli_posix.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::ReadFile;
using test_support::RunCli;
using test_support::SortedNames;
using test_support::TempDir;
using test_support::WriteFile;

using namespace std::chrono_literals;

constexpr size_t kMiB = 1024 * 1024;

// Runs parvenel-cli with its output thrown away, sends `signal` after `delay` unless it has
// ended by then, and returns its exit status.
int ExitStatusWhenSignalled(const std::vector<std::string>& arguments, int signal,
                            std::chrono::microseconds delay) {
  const pid_t child =
      test_support::StartCommand(PARVENEL_CLI_PATH, arguments, {}, "/dev/null", "/dev/null");
  std::this_thread::sleep_for(delay);
  ::kill(child, signal);
  return test_support::ExitStatusOf(child);
}

// How long a run of parvenel-cli takes here, so that signals fall inside runs.
std::chrono::microseconds DurationOf(const std::vector<std::string>& arguments) {
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(RunCli(arguments).ExitStatus, 0);
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               started);
}

// A moment from the start of a run to well past its end: about half the runs are stopped.
std::chrono::microseconds RandomMoment(std::mt19937& random, std::chrono::microseconds duration) {
  return std::chrono::microseconds(random() % (duration.count() * 2 + 1));
}

// Rounds go on until both outcomes were seen, so that a stop that no longer stops (or a run that
// never gets to complete) fails the test; a slow machine takes more rounds than a quiet one.
constexpr int kMinRounds = 10;
constexpr int kMaxRounds = 40;

struct Outcomes {
  int Stopped = 0;
  int Completed = 0;

  // Whether to run round number `round` (from 0).
  bool WantRound(int round) const {
    return round < kMinRounds || (round < kMaxRounds && (Stopped == 0 || Completed == 0));
  }
};

void ExpectBothSeen(const Outcomes& outcomes) {
  EXPECT_GT(outcomes.Stopped, 0) << "no round was stopped";
  EXPECT_GT(outcomes.Completed, 0) << "no round completed";
}

class StopCli : public ::testing::Test {
 protected:
  StopCli() {
    std::filesystem::create_directory(dest);
    WriteFile(source, test_support::RandomBytes(48 * kMiB, 3));
    const test_support::CommandResult split = RunCli({"split", "--size", "4MB", source, dest});
    EXPECT_EQ(split.ExitStatus, 0) << split.Err;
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
  Outcomes outcomes;
  for (int round = 0; outcomes.WantRound(round); ++round) {
    WriteEarlierOutput();
    const auto delay = RandomMoment(random, duration);
    SCOPED_TRACE(std::to_string(delay.count()) + " us");
    const int status = ExitStatusWhenSignalled({"join", "--output", output, pieces}, SIGINT, delay);
    if (status == 130) {
      ++outcomes.Stopped;
      EXPECT_EQ(ReadFile(output), "earlier output");
    } else {
      ++outcomes.Completed;
      EXPECT_EQ(status, 0);
      EXPECT_TRUE(ReadFile(output) == whole);
    }
    ExpectOnlyTheOutputBeside();
  }
  ExpectBothSeen(outcomes);
}

TEST_F(StopCli, ASplitStoppedAtRandomMomentsLeavesWholePiecesOfTheSourceAndNoEmptyOne) {
  std::mt19937 random(29);
  const std::string whole = ReadFile(source);
  const auto duration = DurationOf({"split", "--size", "4MB", source, outputs.Path()});
  Outcomes outcomes;
  for (int round = 0; outcomes.WantRound(round); ++round) {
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
      ++outcomes.Stopped;
      EXPECT_TRUE(whole.compare(0, written.size(), written) == 0) << "not a prefix";
    } else {
      ++outcomes.Completed;
      EXPECT_EQ(status, 0);
      EXPECT_TRUE(written == whole);
    }
  }
  ExpectBothSeen(outcomes);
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

// Whether `condition` holds within 10 s, asked every 10 ms.
bool Within10s(const std::function<bool()>& condition) {
  for (int look = 0; look < 1000; ++look) {
    if (condition()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return condition();
}

// The number of the system call that the process's main thread is in, as /proc shows it; none
// while it runs.
std::optional<long> SystemCallOf(pid_t process) {
  std::ifstream in("/proc/" + std::to_string(process) + "/syscall");
  long number;
  if (in >> number) return number;
  return std::nullopt;
}

// The bytes the process has read so far, as /proc shows them.
int64_t BytesReadBy(pid_t process) {
  std::ifstream in("/proc/" + std::to_string(process) + "/io");
  std::string field;
  int64_t count;
  while (in >> field >> count) {
    if (field == "rchar:") return count;
  }
  return 0;
}

// The exit status of a process that must end within 10 s, minus the signal's number when one
// ended it; it is killed after that, and nothing is returned.
std::optional<int> EndingWithin10s(pid_t process) {
  int status;
  if (Within10s([&] { return ::waitpid(process, &status, WNOHANG) == process; })) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  ::kill(process, SIGKILL);
  test_support::ExitStatusOf(process);
  return std::nullopt;
}

// parvenel-cli started with its errors captured, and its output too unless it goes to `outPath`,
// to be stopped while it waits.
class WaitingCli {
 public:
  explicit WaitingCli(const std::vector<std::string>& arguments,
                      const test_support::CommandOptions& options = {},
                      const std::string& outPath = "")
      : process_(test_support::StartCommand(PARVENEL_CLI_PATH, arguments, options,
                                            outPath.empty() ? capture_ / "out" : outPath,
                                            capture_ / "err")) {}
  ~WaitingCli() {
    if (!ended_) Stop(SIGKILL);
  }
  WaitingCli(const WaitingCli&) = delete;
  WaitingCli& operator=(const WaitingCli&) = delete;

  // Waits (10 s at most) until its main thread waits in the system call `number`.
  bool WaitsIn(long number) const {
    return Within10s([&] { return SystemCallOf(process_) == number; });
  }
  // Waits (10 s at most) until it has read `bytes` in all.
  bool HasRead(int64_t bytes) const {
    return Within10s([&] { return BytesReadBy(process_) >= bytes; });
  }
  // Sends the signal; the ending as EndingWithin10s gives it.
  std::optional<int> Stop(int signal) {
    Signal(signal);
    return End();
  }
  // Sends the signal and returns kill()'s result, without waiting.
  int Signal(int signal) const { return ::kill(process_, signal); }
  // The ending as EndingWithin10s gives it.
  std::optional<int> End() {
    ended_ = true;
    return EndingWithin10s(process_);
  }
  std::string Out() const { return ReadFile(capture_ / "out"); }
  std::string Err() const { return ReadFile(capture_ / "err"); }

 private:
  TempDir capture_;
  pid_t process_;
  bool ended_ = false;
};

class StopWaitingCli : public ::testing::Test {
 protected:
  StopWaitingCli() {
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "pieces");
    WriteFile(dir / "pieces/Part01", test_support::RandomBytes(8 * kMiB, 5));
    WriteFile(dir / "a", "a");
  }

  // What the folder holds, and of which kind: a stop must change none of it.
  std::vector<std::string> Listing() const {
    std::vector<std::string> listing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
      listing.push_back(entry.path().string() + (entry.is_fifo() ? " fifo" : "") + " " +
                        std::to_string(entry.is_regular_file() ? entry.file_size() : 0));
    }
    std::sort(listing.begin(), listing.end());
    return listing;
  }

  TempDir dir;
  const std::string fifo = dir / "fifo";
};

TEST_F(StopWaitingCli, AStopEndsAWaitToOpenAFifoAndChangesNothing) {
  const struct {
    std::vector<std::string> arguments;
    int signal;
    int status;
  } cases[] = {
      {{"join", "--output", fifo, dir / "pieces"}, SIGTERM, 143},
      {{"join", "--output", dir / "joined", "--expect", "@" + fifo, dir / "pieces"}, SIGINT, 130},
      {{"split", "--count", "2", "--sums", fifo, dir / "a", dir.Path()}, SIGHUP, 129},
      {{"md5", "--check", fifo}, SIGTERM, 143},
  };
  const std::vector<std::string> before = Listing();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    WaitingCli cli(c.arguments);
    ASSERT_TRUE(cli.WaitsIn(SYS_openat));
    EXPECT_EQ(cli.Stop(c.signal), c.status);
    EXPECT_EQ(cli.Out(), "");
    EXPECT_EQ(cli.Err(), "");
    EXPECT_EQ(Listing(), before);
  }
}

TEST_F(StopWaitingCli, AStopEndsAJoinThatWritesToAFifoNobodyReads) {
  // Opened, so the join's open goes through, but never read: the join waits once the FIFO is full.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  WaitingCli cli({"join", "--output", fifo, dir / "pieces"});
  ASSERT_TRUE(cli.WaitsIn(SYS_write));
  EXPECT_EQ(cli.Stop(SIGINT), 130);
  EXPECT_EQ(cli.Err(), "");
  ::close(reader);
}

// Until destruction, this process ignores `signal`, and so do the programs it starts.
class ScopedIgnoredSignal {
 public:
  explicit ScopedIgnoredSignal(int signal) : signal_(signal) {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    EXPECT_EQ(::sigaction(signal_, &ignore, &kept_), 0);
  }
  ~ScopedIgnoredSignal() { ::sigaction(signal_, &kept_, nullptr); }
  ScopedIgnoredSignal(const ScopedIgnoredSignal&) = delete;
  ScopedIgnoredSignal& operator=(const ScopedIgnoredSignal&) = delete;

 private:
  int signal_;
  struct sigaction kept_;
};

TEST_F(StopWaitingCli, ASignalIgnoredByTheCallerStaysIgnored) {
  const std::string piece = ReadFile(dir / "pieces/Part01");
  for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    std::optional<WaitingCli> cli;
    {
      const ScopedIgnoredSignal ignored(signal);
      cli.emplace(std::vector<std::string>{"join", "--output", fifo, dir / "pieces"});
    }
    // Waiting for a reader of its output when the signal comes, as a stop would find it.
    ASSERT_TRUE(cli->WaitsIn(SYS_openat));
    ASSERT_EQ(cli->Signal(signal), 0);
    std::this_thread::sleep_for(100ms);
    // Still waiting, not stopped: then a reader lets it go on to its end.
    ASSERT_TRUE(cli->WaitsIn(SYS_openat));
    EXPECT_TRUE(ReadFile(fifo) == piece);
    EXPECT_EQ(cli->End(), 0);
    EXPECT_EQ(cli->Err(), "");
  }
}

TEST_F(StopWaitingCli, AStopEndsACheckThatWritesItsLinesToAFifoNobodyReads) {
  // Lines of "a: OK" that fill the FIFO twice over.
  const std::string line = test_support::ReferenceMd5HexOfBytes("a") + "  a\n";
  std::string list;
  for (int i = 0; i < 25000; ++i) list += line;
  WriteFile(dir / "a.md5", list);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  WaitingCli cli({"md5", "--check", "a.md5"}, {dir.Path()}, fifo);
  ASSERT_TRUE(cli.WaitsIn(SYS_write));
  EXPECT_EQ(cli.Stop(SIGTERM), 143);
  EXPECT_EQ(cli.Err(), "");
  ::close(reader);
}

TEST_F(StopWaitingCli, ACheckReadsAFifoListAsItsLinesComeAndAStopEndsTheWaitForMore) {
  WaitingCli cli({"md5", "--check", fifo});
  ASSERT_TRUE(cli.WaitsIn(SYS_openat));
  const int writer = ::open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  const std::string line = test_support::ReferenceMd5HexOfBytes("a") + "  " + (dir / "a") + "\n";
  ASSERT_EQ(::write(writer, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  // The line is checked while the writer still holds the FIFO open, and the check waits for more.
  Within10s([&] { return !cli.Out().empty(); });
  EXPECT_EQ(cli.Out(), dir / "a" + ": OK\n");
  EXPECT_TRUE(cli.WaitsIn(SYS_read));
  EXPECT_EQ(cli.Stop(SIGTERM), 143);
  EXPECT_EQ(cli.Err(), "");
  ::close(writer);
}

// The FIFO's open waits for a writer apart from the reads: the large file before it, on the disk
// alone, is read and hashed meanwhile, and its line goes out before the wait.
TEST_F(StopWaitingCli, AFifoWithoutAWriterHoldsUpNoFileBeforeIt) {
  const std::string large = dir / "large";
  const std::string bytes = test_support::RandomBytes(32 * kMiB, 8);
  WriteFile(large, bytes);
  if (!test_support::OnTmpfs(dir.Path())) test_support::DropFromPageCache(large);
  const std::string line = test_support::ReferenceMd5HexOfBytes(bytes) + "  " + large + "\n";
  WaitingCli cli({"md5", large, fifo});
  Within10s([&] { return cli.Out() == line; });
  EXPECT_EQ(cli.Out(), line);
  EXPECT_EQ(cli.Stop(SIGINT), 130);
  EXPECT_EQ(cli.Out(), line);
  EXPECT_EQ(cli.Err(), "");
}

TEST_F(StopWaitingCli, AnEndlessListIsReadUntilAStop) {
  const std::vector<std::string> cases[] = {
      {"md5", "--check", "/dev/zero"},
      {"join", "--output", dir / "joined", "--expect", "@/dev/zero", dir / "pieces"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    WaitingCli cli(arguments);
    ASSERT_TRUE(cli.HasRead(256 * kMiB));
    EXPECT_EQ(cli.Stop(SIGINT), 130);
    EXPECT_EQ(cli.Out(), "");
    EXPECT_EQ(cli.Err(), "");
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

  EXPECT_EQ(RunCli({"split", "--count", "1", dir / "data ", dir / "dest"}).ExitStatus, 0);
  const std::string folder = dir / ("dest/" + SortedNames(dir / "dest").front());
  EXPECT_EQ(ReadFile(folder + "/Part01"), "right");

  EXPECT_EQ(RunCli({"join", "--output", dir / "joined", dir / "p "}).ExitStatus, 0);
  EXPECT_EQ(ReadFile(dir / "joined"), "right");

  EXPECT_EQ(RunCli({"md5", "--", dir / "data "}).ExitStatus, 0);
  EXPECT_EQ(RunCli({"split", "--count", "1", dir / "data  ", dir / "dest"}).ExitStatus, 1);
}

}  // namespace
}  // namespace parvenel

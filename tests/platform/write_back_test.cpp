#include "platform/write_back.h"

#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "page_cache.h"
#include "platform/files.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::CachedBytes;
using test_support::OnTmpfs;
using test_support::ReadFile;
using test_support::TempDir;

constexpr int64_t kStep = 4 * 1024 * 1024;

// Writes a file in steps through a write-back with `workers` (none: on the caller's thread
// alone): no more than the bytes in flight stay in the page cache meanwhile, none once it is
// finished, and the file holds every byte.
void ExpectBoundedAndWhole(const std::string& path, WriteBackWorkers* workers) {
  const std::string step = test_support::RandomBytes(kStep, 7);
  const int64_t inFlight =
      workers != nullptr ? workers->InFlightBytes() : WriteBack::kCallerInFlightBytes;
  // Three times the bytes in flight, and more.
  const int kSteps = static_cast<int>(3 * inFlight / kStep) + 1;
  File file = File::CreateNew(path);
  {
    WriteBack writeBack = workers != nullptr ? WriteBack(file, WriteBack::Cache::kDrop, *workers)
                                             : WriteBack(file, WriteBack::Cache::kDrop);
    for (int i = 1; i <= kSteps; ++i) {
      file.Write(step.data(), step.size());
      writeBack.Wrote(kStep);
      EXPECT_LE(CachedBytes(path, i * kStep), inFlight + kStep) << "step " << i;
    }
    writeBack.Finish();
  }
  file.Close();
  EXPECT_EQ(CachedBytes(path, kSteps * kStep), 0);
  const std::string written = ReadFile(path);
  ASSERT_EQ(written.size(), static_cast<size_t>(kSteps * kStep));
  for (int i = 0; i < kSteps; ++i) {
    EXPECT_TRUE(written.compare(static_cast<size_t>(i * kStep), kStep, step) == 0) << i;
  }
}

// From now on the kernel refuses io_uring to this process, as a sandbox's filter does.
void RefuseIoUring() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_io_uring_setup, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
      ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
    ADD_FAILURE() << "no filter: " << std::strerror(errno);
  }
}

class WriteBackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (OnTmpfs(dir.Path())) GTEST_SKIP() << "tmpfs keeps every file in memory";
  }

  TempDir dir;
};

TEST_F(WriteBackTest, OnTheCallersThreadKeepsNoMoreThanTheBytesInFlightInTheCache) {
  ExpectBoundedAndWhole(dir / "piece", nullptr);
}

TEST_F(WriteBackTest, InTheKernelsWorkersKeepsNoMoreThanTheBytesInFlightInTheCache) {
  WriteBackWorkers workers;
  if (!workers.Lent()) GTEST_SKIP() << "this kernel lends no io_uring to this process";
  ExpectBoundedAndWhole(dir / "piece", &workers);
}

// Forked, so that the filter stays with the child.
TEST_F(WriteBackTest, WorkersThatTheKernelRefusesLeaveTheSameWorkToTheCallersThread) {
  EXPECT_EXIT(
      {
        RefuseIoUring();
        WriteBackWorkers workers;
        EXPECT_FALSE(workers.Lent());
        ExpectBoundedAndWhole(dir / "piece", &workers);
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(WriteBack, LeavesFilesWithoutAPageCacheAlone) {
  WriteBackWorkers workers;
  File device = File::CreateOrTruncate("/dev/null");
  WriteBack writeBack(device, WriteBack::Cache::kDrop, workers);
  device.Write("x", 1);
  EXPECT_NO_THROW(writeBack.Wrote(1));
  EXPECT_NO_THROW(writeBack.Finish());
}

}  // namespace
}  // namespace parvenel

// Windows' write-back: the file is flushed whenever a slow stick's second of bytes waits, so that
// no flush, the file's last one included, keeps the window from its messages for long.
#include <gtest/gtest.h>

#include <string>

#include "platform/file_error.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/write_back.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::ReadFile;
using test_support::TempDir;

constexpr int64_t kMiB = 1024 * 1024;

struct Outcome {
  int64_t FailedAtMiB = 0;  // the MiB written when a flush failed; 0 when none did
  int64_t Unflushed = 0;    // what was left to the file's own sync
};

// Writes `chunks` of a MiB through a write-back whose flush number `nthFlush` fails.
Outcome WriteChunks(const std::string& path, int chunks, int nthFlush) {
  const std::string chunk = test_support::RandomBytes(kMiB, 3);
  File file = File::CreateNew(path);
  WriteBack writeBack(file, WriteBack::Cache::kDrop);
  const ScopedFileFault fault(FileOperation::kSync, FaultTarget::Exactly(path), nthFlush);
  for (int written = 1; written <= chunks; ++written) {
    file.Write(chunk.data(), chunk.size());
    try {
      writeBack.Wrote(kMiB);
    } catch (const FileError& error) {
      EXPECT_EQ(error.Path(), path);
      return {written, writeBack.Unsettled()};
    }
  }
  return {0, writeBack.Unsettled()};
}

TEST(WriteBackWin32, FlushesTheFileWhenAStepsWorthOfBytesWaits) {
  static_assert(WriteBack::kFlushBytes == 4 * kMiB, "the table counts in steps of 4 MiB");
  const struct {
    int nthFlush;
    int64_t failsAtMiB;
  } cases[] = {{1, 4}, {2, 8}, {3, 12}};
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nthFlush);
    EXPECT_EQ(WriteChunks(dir / ("file" + std::to_string(c.nthFlush)), 14, c.nthFlush).FailedAtMiB,
              c.failsAtMiB);
  }
}

TEST(WriteBackWin32, LeavesLessThanAFlushForTheFilesOwnSync) {
  TempDir dir;
  // The fault is never due: 14 MiB make three flushes.
  const Outcome outcome = WriteChunks(dir / "file", 14, 4);
  EXPECT_EQ(outcome.FailedAtMiB, 0);
  EXPECT_EQ(outcome.Unflushed, 2 * kMiB);
  EXPECT_EQ(ReadFile(dir / "file").size(), static_cast<size_t>(14 * kMiB));
}

TEST(WriteBackWin32, LeavesDevicesAlone) {
  File device = File::CreateOrTruncate("NUL");
  WriteBack writeBack(device, WriteBack::Cache::kDrop);
  const ScopedFileFault fault(FileOperation::kSync, FaultTarget::Exactly("NUL"));
  for (int i = 0; i < 8; ++i) writeBack.Wrote(kMiB);
  EXPECT_FALSE(fault.Struck());
  EXPECT_EQ(writeBack.Unsettled(), 0);
}

}  // namespace
}  // namespace parvenel

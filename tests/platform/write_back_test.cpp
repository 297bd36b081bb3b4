#include "platform/write_back.h"

#include <gtest/gtest.h>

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

TEST(WriteBack, KeepsNoMoreThanTheBytesInFlightInTheCacheAndNoneOnceFinished) {
  TempDir dir;
  if (OnTmpfs(dir.Path())) GTEST_SKIP() << "tmpfs keeps every file in memory";
  const std::string path = dir / "piece";
  const std::string step = test_support::RandomBytes(kStep, 7);
  constexpr int kSteps = 12;
  File file = File::CreateNew(path);
  WriteBack writeBack(file, WriteBack::Cache::kDrop);
  for (int i = 1; i <= kSteps; ++i) {
    file.Write(step.data(), step.size());
    writeBack.Wrote(kStep);
    EXPECT_LE(CachedBytes(path, i * kStep), WriteBack::kInFlightBytes + kStep) << "step " << i;
  }
  writeBack.Finish();
  file.Close();
  EXPECT_EQ(CachedBytes(path, kSteps * kStep), 0);
  const std::string written = ReadFile(path);
  ASSERT_EQ(written.size(), static_cast<size_t>(kSteps * kStep));
  for (int i = 0; i < kSteps; ++i) {
    EXPECT_TRUE(written.compare(static_cast<size_t>(i * kStep), kStep, step) == 0) << i;
  }
}

TEST(WriteBack, LeavesFilesWithoutAPageCacheAlone) {
  File device = File::CreateOrTruncate("/dev/null");
  WriteBack writeBack(device, WriteBack::Cache::kDrop);
  device.Write("x", 1);
  EXPECT_NO_THROW(writeBack.Wrote(1));
  EXPECT_NO_THROW(writeBack.Finish());
}

}  // namespace
}  // namespace parvenel

// Which device serves a path on Windows: its disk, whichever partition of it the path is on.
#include <gtest/gtest.h>

#include "platform/storage_device.h"
#include "platform/win32_calls.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

TEST(WindowsStorageDevice, FilesOfOneFolderAreOnOneDevice) {
  test_support::TempDir dir;
  const std::string device = StorageDeviceOf(dir / "one");
  EXPECT_FALSE(device.empty());
  EXPECT_EQ(StorageDeviceOf(dir / "two"), device);
}

TEST(WindowsStorageDevice, PartitionsOfOneDiskAreOneDevice) {
  // Wine's C: (its prefix) and Z: (the machine's root) are two partitions of its first disk.
  if (::GetDriveTypeW(L"Z:\\") == DRIVE_NO_ROOT_DIR) GTEST_SKIP() << "no drive Z:";
  const std::string onC = StorageDeviceOf("C:\\windows");
  ASSERT_FALSE(onC.empty());
  EXPECT_EQ(StorageDeviceOf("Z:\\tmp"), onC);
}

}  // namespace
}  // namespace parvenel

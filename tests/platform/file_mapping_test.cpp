// Views of a file read straight from the system's cache, and reads of them that a file shrinking
// underneath cuts short instead of ending the program.
#include "platform/file_mapping.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/file_error.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::TempDir;

const size_t kGrain = static_cast<size_t>(FileMapping::Grain());

class FileMappingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FileMapping::Supported()) GTEST_SKIP() << "this system maps no files";
  }

  std::string Write(const std::string& name, size_t size) {
    const std::string path = dir_ / name;
    test_support::WriteFile(path, test_support::RandomBytes(size, size));
    return path;
  }

  static void Cut(const File& file, size_t size) {
    ASSERT_EQ(::truncate(file.Path().c_str(), static_cast<off_t>(size)), 0);
  }

  // Reads every line of the views' bytes.
  static void ReadAll(std::span<const FileMapping* const> views) {
    for (const FileMapping* view : views) {
      for (size_t at = 0; at < view->Length(); at += 64) sink_ = view->Bytes()[at];
    }
  }

  static inline volatile uint8_t sink_ = 0;
  TempDir dir_;
};

TEST_F(FileMappingTest, AViewHoldsTheFilesBytesFromItsOffset) {
  const std::string path = Write("file", 3 * kGrain + 100);
  const std::string bytes = test_support::ReadFile(path);
  const File file = File::OpenRead(path);
  const FileMapping view = FileMapping::Map(file, kGrain, bytes.size() - kGrain);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.Bytes()), view.Length()),
            bytes.substr(kGrain));
}

TEST_F(FileMappingTest, MappingBytesTheFileNoLongerHoldsIsTheShrinkError) {
  const std::string path = Write("file", 8 * kGrain);
  const File file = File::OpenRead(path);
  Cut(file, 2 * kGrain + 10);
  EXPECT_NO_THROW(FileMapping::Map(file, 0, 3 * kGrain));
  try {
    FileMapping::Map(file, 0, 8 * kGrain);
    ADD_FAILURE() << "the bytes past the end were mapped";
  } catch (const FileError& failure) {
    EXPECT_STREQ(failure.what(), ("文件在读取中途变短了: " + path).c_str());
  }
}

// The read is cut short each time, and the thread goes on reading views afterwards.
TEST_F(FileMappingTest, AReadPastTheEndOfAShrunkFileNamesItsView) {
  const File whole = File::OpenRead(Write("whole", 4 * kGrain));
  const File shrunk = File::OpenRead(Write("shrunk", 4 * kGrain));
  const FileMapping first = FileMapping::Map(whole, 0, 4 * kGrain);
  const FileMapping second = FileMapping::Map(shrunk, 0, 4 * kGrain);
  Cut(shrunk, kGrain);
  const FileMapping* both[] = {&first, &second};
  auto readBoth = [&both] { ReadAll(both); };
  EXPECT_EQ(ReadMapped(both, readBoth), 1u);
  EXPECT_EQ(ReadMapped(both, readBoth), 1u);
  const FileMapping* alone[] = {&first};
  auto readFirst = [&alone] { ReadAll(alone); };
  EXPECT_EQ(ReadMapped(alone, readFirst), std::nullopt);
}

using FileMappingDeathTest = FileMappingTest;

// The handler there was before gets it: by default the end of the program, under the address
// sanitizer its report.
TEST_F(FileMappingDeathTest, ABusErrorOutsideTheViewsStillEndsTheProgram) {
  const File guarded = File::OpenRead(Write("guarded", 4 * kGrain));
  const File other = File::OpenRead(Write("other", 4 * kGrain));
  const FileMapping guardedView = FileMapping::Map(guarded, 0, 4 * kGrain);
  const FileMapping otherView = FileMapping::Map(other, 0, 4 * kGrain);
  Cut(other, kGrain);
  const FileMapping* views[] = {&guardedView};
  const FileMapping* outside[] = {&otherView};
  auto readOutside = [&outside] { ReadAll(outside); };
  EXPECT_DEATH(ReadMapped(views, readOutside), "");
}

}  // namespace
}  // namespace parvenel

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

// Two files of four pages mapped whole, the second then cut to one page.
class ShrunkFileMapping : public FileMappingTest {
 protected:
  void SetUp() override {
    FileMappingTest::SetUp();
    if (IsSkipped()) return;
    whole_ = File::OpenRead(Write("whole", 4 * kGrain));
    shrunk_ = File::OpenRead(Write("shrunk", 4 * kGrain));
    wholeView_ = FileMapping::Map(whole_, 0, 4 * kGrain);
    shrunkView_ = FileMapping::Map(shrunk_, 0, 4 * kGrain);
    Cut(shrunk_, kGrain);
  }

  File whole_;
  File shrunk_;
  FileMapping wholeView_;
  FileMapping shrunkView_;
};

// The read is cut short each time, and the thread goes on reading views afterwards.
TEST_F(ShrunkFileMapping, AReadPastTheEndOfAShrunkFileNamesItsView) {
  const FileMapping* both[] = {&wholeView_, &shrunkView_};
  auto readBoth = [&both] { ReadAll(both); };
  EXPECT_EQ(ReadMapped(both, readBoth), 1u);
  EXPECT_EQ(ReadMapped(both, readBoth), 1u);
  const FileMapping* whole[] = {&wholeView_};
  auto readWhole = [&whole] { ReadAll(whole); };
  EXPECT_EQ(ReadMapped(whole, readWhole), std::nullopt);
}

using ShrunkFileMappingDeathTest = ShrunkFileMapping;

// The handler there was before gets it: by default the end of the program, under the address
// sanitizer its report.
TEST_F(ShrunkFileMappingDeathTest, ABusErrorOutsideTheViewsStillEndsTheProgram) {
  const FileMapping* guarded[] = {&wholeView_};
  const FileMapping* outside[] = {&shrunkView_};
  auto readOutside = [&outside] { ReadAll(outside); };
  EXPECT_DEATH(ReadMapped(guarded, readOutside), "");
}

}  // namespace
}  // namespace parvenel

#include "split/result_folder.h"

#include <gtest/gtest.h>

#include "platform/file_error.h"
#include "platform/files.h"
#include "platform/path_text.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::TempDir;
using test_support::WriteFile;

TEST(CreateResultFolder, TakesTheFirstFreeName) {
  TempDir dir;
  const std::string destination = dir.Path() + "/";
  const std::string end(1, kPathSeparator);
  EXPECT_EQ(CreateResultFolder(destination, "120000"), destination + "result120000" + end);
  EXPECT_EQ(CreateResultFolder(destination, "120000"), destination + "result120000_2" + end);
  WriteFile(dir / "result120000_3", "not a folder");
  EXPECT_EQ(CreateResultFolder(destination, "120000"), destination + "result120000_4" + end);
  EXPECT_EQ(CreateResultFolder(destination, "120001"), destination + "result120001" + end);
  EXPECT_TRUE(DirectoryExists(dir / "result120000_2"));
  EXPECT_TRUE(DirectoryExists(dir / "result120000_4"));
  EXPECT_TRUE(FileExists(dir / "result120000_3"));
}

TEST(CreateResultFolder, AMissingDestinationRaisesFileError) {
  TempDir dir;
  EXPECT_THROW(CreateResultFolder(dir / "missing/", "120000"), FileError);
}

}  // namespace
}  // namespace parvenel

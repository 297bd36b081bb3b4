#include "md5/md5_file_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_error.h"
#include "reference_md5.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using testing::RandomBytes;
using testing::ReferenceMd5;
using testing::WriteFile;

TEST(Md5FileReader, DigestsFileAfterFileWithOneReader) {
  testing::TempDir dir;
  Md5FileReader reader;
  for (const size_t size :
       {size_t{0}, size_t{1}, size_t{256 * 1024}, size_t{3 * 1024 * 1024 + 1}}) {
    const std::string bytes = RandomBytes(size, size);
    WriteFile(dir / "file", bytes);
    const std::optional<Md5Digest> digest = reader.Digest(dir / "file");
    ASSERT_TRUE(digest.has_value());
    EXPECT_EQ(Md5Hex(*digest), Md5Hex(ReferenceMd5(bytes))) << size;
  }
  EXPECT_THROW(reader.Digest(dir / "missing"), FileError);
}

TEST(Md5FileReader, TellsEachReadAndStopsWhenTheObserverSaysSo) {
  testing::TempDir dir;
  const std::string bytes = RandomBytes(1024 * 1024 + 5, 2);
  WriteFile(dir / "file", bytes);
  Md5FileReader reader;

  std::vector<size_t> reads;
  const auto all = reader.Digest(dir / "file", [&](size_t got) {
    reads.push_back(got);
    return true;
  });
  ASSERT_TRUE(all.has_value());
  size_t total = 0;
  for (const size_t got : reads) total += got;
  EXPECT_EQ(total, bytes.size());
  EXPECT_GT(reads.size(), 1u);

  int seen = 0;
  EXPECT_FALSE(reader.Digest(dir / "file", [&](size_t) { return ++seen < 2; }).has_value());
  EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace parvenel

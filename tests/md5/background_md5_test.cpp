#include "md5/background_md5.h"

#include <gtest/gtest.h>

#include <string>

#include "reference_md5.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::RandomBytes;
using test_support::ReferenceMd5;

TEST(BackgroundMd5, DigestsEveryPartHandedOverAndStartsOverAfterFinish) {
  const std::string bytes = RandomBytes(3 * 1024 * 1024 + 77, 4);
  BackgroundMd5 digest;
  // Parts of every alignment, one handed over while the one before may still be absorbed.
  const size_t cuts[] = {0, 1, 64, 100, 1 << 20, (1 << 20) + 63, bytes.size()};
  for (size_t i = 0; i + 1 < std::size(cuts); ++i) {
    digest.Feed(bytes.data() + cuts[i], cuts[i + 1] - cuts[i]);
  }
  EXPECT_EQ(Md5Hex(digest.Finish()), Md5Hex(ReferenceMd5(bytes)));

  digest.Feed("abc", 3);
  EXPECT_EQ(Md5Hex(digest.Finish()), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Md5Hex(digest.Finish()), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
}  // namespace parvenel

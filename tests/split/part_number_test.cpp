#include "split/part_number.h"

#include <gtest/gtest.h>

namespace parvenel {
namespace {

TEST(PartNumberText, WidthFollowsTheCount) {
  const struct {
    int32_t count;
    int32_t number;
    const char* text;
  } cases[] = {
      {-3, 1, "01"},
      {0, 1, "01"},
      {1, 1, "01"},
      {99, 99, "99"},
      {100, 1, "001"},
      {100, 100, "100"},
      {999, 7, "007"},
      {1000, 1, "0001"},
      {9999, 9999, "9999"},
      {10000, 1, "00001"},
      {99999, 12, "00012"},
      {100000, 1, "00000001"},
      {100000, 100000, "00100000"},
      {2147483647, 5, "00000005"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PartNumberText(c.count, c.number), c.text) << c.count << " " << c.number;
  }
}

TEST(PadLeftZeros, PadsShortTextsOnly) {
  EXPECT_EQ(PadLeftZeros("7", 3), "007");
  EXPECT_EQ(PadLeftZeros("", 2), "00");
  EXPECT_EQ(PadLeftZeros("123", 3), "123");
  EXPECT_EQ(PadLeftZeros("123456789", 8), "123456789");
  EXPECT_EQ(PadLeftZeros("5", 0), "5");
  EXPECT_EQ(PadLeftZeros("5", -1), "5");
}

}  // namespace
}  // namespace parvenel

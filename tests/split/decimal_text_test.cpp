#include "split/decimal_text.h"

#include <gtest/gtest.h>

namespace parvenel {
namespace {

TEST(TwoDecimalsText, RoundsHalfAwayFromZeroOnTheExactValue) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0.00"},
      {1023.0f, "1023.00"},
      {1.125f, "1.13"},  // exact ties, where "%.2f"
                         // rounds to even
      {0.125f, "0.13"},
      {0.625f, "0.63"},
      {0.015625f, "0.02"},
      {-1.125f, "-1.13"},
      {2.675f, "2.67"},  // the float lies just below 2.675
      {1.005f, "1.00"},
      {3.17891f, "3.18"},
      {9.999f, "10.00"},
      {999.996f, "1000.00"},
      {-9.999f, "-10.00"},
      {1e10f, "10000000000.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(TwoDecimalsText(c.value, "."), c.text) << c.value;
}

TEST(TwoDecimalsText, UsesTheGivenSeparator) {
  EXPECT_EQ(TwoDecimalsText(1.5f, ","), "1,50");
  EXPECT_EQ(TwoDecimalsText(99.999f, ","), "100,00");
}

}  // namespace
}  // namespace parvenel

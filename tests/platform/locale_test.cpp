#include "platform/locale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <regex>
#include <vector>

namespace parvenel {
namespace {

TEST(CollateIgnoringCase, IgnoresCaseAndOrdersByText) {
  std::setlocale(LC_ALL, "C.UTF-8");
  EXPECT_EQ(CollateIgnoringCase("Part01", "pART01"), 0);
  EXPECT_LT(CollateIgnoringCase("Part01", "part02"), 0);
  EXPECT_GT(CollateIgnoringCase("part02", "Part01"), 0);
  EXPECT_LT(CollateIgnoringCase("", "a"), 0);

  std::vector<std::string> names = {"part02", "Part03", "PART01"};
  std::sort(names.begin(), names.end(),
            [](const auto& a, const auto& b) { return CollateIgnoringCase(a, b) < 0; });
  EXPECT_EQ(names, (std::vector<std::string>{"PART01", "part02", "Part03"}));
  std::setlocale(LC_ALL, "C");
}

TEST(LocalTimeText, FormatsTheCurrentTime) {
  EXPECT_TRUE(
      std::regex_match(LocalTimeText("%H%M%S"), std::regex("[0-2][0-9][0-5][0-9][0-6][0-9]")));
  EXPECT_TRUE(
      std::regex_match(LocalTimeText("%Y-%m-%d"), std::regex("[0-9]{4}-[01][0-9]-[0-3][0-9]")));
}

TEST(DecimalSeparator, FollowsTheCLocale) {
#ifdef _WIN32
  GTEST_SKIP() << "on Windows the separator is the user's regional setting, not the C locale's";
#endif
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(DecimalSeparator(), ".");
}

}  // namespace
}  // namespace parvenel

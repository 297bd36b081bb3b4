#include "cli/size_argument.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace parvenel::cli {
namespace {

TEST(SizeArgument, TakesDigitsAndTheDropDownsUnitsOnly) {
  const struct {
    const char* text;
    std::optional<int64_t> value;
    const char* unit;
  } cases[] = {
      {"10", 10, "MB"},
      {"10MB", 10, "MB"},
      {"3KB", 3, "KB"},
      {"512Byte", 512, "Byte"},
      {"999999", 999999, "MB"},
      {"0000001KB", 1, "KB"},
      {"0", {}, ""},
      {"1000000", {}, ""},
      {"99999999999999999999999", {}, ""},
      {"-5", {}, ""},
      {"+5", {}, ""},
      {" 5", {}, ""},
      {"5 MB", {}, ""},
      {"5kb", {}, ""},
      {"5GB", {}, ""},
      {"5MBMB", {}, ""},
      {"MB", {}, ""},
      {"", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<SizeArgument> size = ParseSizeArgument(c.text);
    ASSERT_EQ(size.has_value(), c.value.has_value());
    if (!size) continue;
    EXPECT_EQ(size->Value, *c.value);
    EXPECT_EQ(size->Unit, c.unit);
  }
  // A NUL is no end of the text.
  EXPECT_FALSE(ParseSizeArgument(std::string("5\0MB", 4)));
}

}  // namespace
}  // namespace parvenel::cli

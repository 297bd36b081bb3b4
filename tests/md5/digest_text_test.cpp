#include "md5/digest_text.h"

#include <gtest/gtest.h>

namespace parvenel {
namespace {

TEST(GroupDigest, JoinsFourGroupsOfEight) {
  EXPECT_EQ(GroupDigest("0123456789abcdefghijklmnopqrstuv"), "01234567-89abcdef-ghijklmn-opqrstuv");
}

TEST(GroupDigest, ShortTextsGiveShortGroups) {
  EXPECT_EQ(GroupDigest(""), "---");
  EXPECT_EQ(GroupDigest("abc"), "abc---");
  EXPECT_EQ(GroupDigest("0123456789"), "01234567-89--");
}

TEST(GroupedDigestText, IsTheUpperCaseHexGrouped) {
  EXPECT_EQ(GroupedDigestText(Md5OfText("")), "D41D8CD9-8F00B204-E9800998-ECF8427E");
  EXPECT_EQ(GroupedDigestText(Md5OfText("abc")), "90015098-3CD24FB0-D6963F7D-28E17F72");
}

}  // namespace
}  // namespace parvenel

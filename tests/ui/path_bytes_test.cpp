#include "ui/names/path_bytes.h"

#include <gtest/gtest.h>

#include <QString>
#include <optional>
#include <ostream>
#include <string>

#include "platform/files.h"
#include "temp_dir.h"
#include "window_test.h"

namespace parvenel::test_support {
namespace {

using ui::PathBytesOf;
using ui::ShownPath;

// What Qt makes of bytes it takes as UTF-8: U+FFFD for each stray byte.
QString AsQtShowsIt(const std::string& bytes) { return QString::fromStdString(bytes); }

struct ShownCase {
  const char* bytes;
  const char* shown;
};

void PrintTo(const ShownCase& c, std::ostream* os) { *os << '"' << c.shown << '"'; }

class ShownPathTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownPathTest, ShowsEachNameAsUtf8ElseAsGb18030ElseWithReplacements) {
  EXPECT_EQ(ShownPath(GetParam().bytes), QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ShownPathTest,
    ::testing::Values(
        ShownCase{"/home/用户/file.txt", "/home/用户/file.txt"},
        // The UTF-8 of "测试" is valid GB18030 too, where it reads "娴嬭瘯": UTF-8 comes first.
        ShownCase{"测试", "测试"},
        // "目录" in the code page, which happens to be valid UTF-8 as well.
        ShownCase{"\xC4\xBF\xC2\xBC", "Ŀ¼"},
        // Neither UTF-8 nor GB18030: a byte no GB18030 character starts with, one cut short.
        ShownCase{"\xFF\xFE.txt", "\uFFFD\uFFFD.txt"}, ShownCase{"a\x80", "a\uFFFD"},
        ShownCase{"/old/\xB2", "/old/\uFFFD"}));

// Windows hands the engines UTF-8 alone: no name there is in the Chinese code page.
#ifndef _WIN32
INSTANTIATE_TEST_SUITE_P(
    NamesInTheChineseCodePage, ShownPathTest,
    ::testing::Values(
        // A file in the Chinese code page in a folder of UTF-8 names, and the other way round.
        ShownCase{"/数据/\xB2\xE2\xCA\xD4.txt", "/数据/测试.txt"},
        ShownCase{"\xCA\xFD\xBE\xDD/分割.txt", "数据/分割.txt"},
        // GB18030's four-byte characters, inside and beyond the Basic Multilingual Plane.
        ShownCase{"caf\x81\x30\x8A\x31", "cafä"}, ShownCase{"\x95\x32\x82\x36", "𠀀"}));
#endif

class PathLookupTest : public ::testing::Test {
 protected:
  void SetUp() override { SKIP_WHERE_NAMES_ARE_UTF16(); }

  // The path as a dialog of Qt's hands it over, looked up.
  std::optional<std::string> LookUp(const std::string& bytes) {
    return PathBytesOf(AsQtShowsIt(bytes));
  }

  TempDir dir;
};

TEST_F(PathLookupTest, FindsTheOneEntryQtShowsSoInEachFolder) {
  const std::string folder = dir / "\xCA\xFD\xBE\xDD";  // "数据"
  CreateDirectories(folder);
  WriteFile(folder + "/\xB2\xE2\xCA\xD4.txt", "abc");  // "测试.txt"
  WriteFile(folder + "/\xB2\xE2\xCA\xD4.bin", "abc");  // shown otherwise: ".bin"
  WriteFile(dir / "\xEF\xBF\xBD.txt", "");             // a real U+FFFD, in UTF-8

  EXPECT_EQ(LookUp(folder + "/\xB2\xE2\xCA\xD4.txt"), folder + "/\xB2\xE2\xCA\xD4.txt");
  EXPECT_EQ(LookUp(folder), folder);
  EXPECT_EQ(LookUp(dir / "\xEF\xBF\xBD.txt"), dir / "\xEF\xBF\xBD.txt");
  // Texts without U+FFFD are their UTF-8, whatever the disk holds.
  EXPECT_EQ(PathBytesOf(QStringLiteral("/无此/文件")), std::string("/无此/文件"));
}

TEST_F(PathLookupTest, FindsNothingWhenNoEntryOrTwoMatch) {
  WriteFile(dir / "\xB2\xE2.txt", "");  // "测.txt"
  WriteFile(dir / "\xB7\xD6.txt", "");  // "分.txt": Qt shows both as "\uFFFD\uFFFD.txt"

  EXPECT_EQ(LookUp(dir / "\xB2\xE2.txt"), std::nullopt);
  EXPECT_EQ(LookUp(dir / "\xCE\xC4.bin"), std::nullopt);
  EXPECT_EQ(LookUp(dir / "missing/\xB2\xE2.txt"), std::nullopt);
  EXPECT_EQ(LookUp(dir / "\xCE\xC4/file"), std::nullopt);
}

}  // namespace
}  // namespace parvenel::test_support

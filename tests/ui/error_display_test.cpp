#include "ui/desktop/error_display.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace parvenel::ui {
namespace {

struct TextCase {
  std::string message;
  std::string shown;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << "'" << c.message << "'"; }

class ErrorDisplayTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ErrorDisplayTextTest, AppendsAFullStopOnlyAfterCharactersSortingAfterIt) {
  EXPECT_EQ(ErrorDisplayText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Texts, ErrorDisplayTextTest,
                         ::testing::Values(TextCase{"abc", "abc."}, TextCase{"abc.", "abc."},
                                           TextCase{"disk full!", "disk full!"},
                                           TextCase{"trailing ", "trailing "}, TextCase{"a-", "a-"},
                                           TextCase{"/tmp/a/", "/tmp/a/."},
                                           TextCase{"error 42", "error 42."},
                                           TextCase{"磁盘已满", "磁盘已满."}, TextCase{"", ""}));

struct TitleCase {
  std::string programPath;
  std::string title;
};

void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.programPath; }

class ApplicationTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitleTest, IsTheFileNameCutAtItsFirstDot) {
  EXPECT_EQ(ApplicationTitle(GetParam().programPath), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Paths, ApplicationTitleTest,
                         ::testing::Values(TitleCase{"/usr/bin/parvenel", "parvenel"},
                                           TitleCase{"/x/my.app.exe", "my"},
                                           TitleCase{"parvenel", "parvenel"},
                                           TitleCase{"/opt/v1.2/tool", "tool"},
                                           TitleCase{"/opt/.hidden", ""}));

}  // namespace
}  // namespace parvenel::ui

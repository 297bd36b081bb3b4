#include "ui/error_display.h"

#include <gtest/gtest.h>

namespace parvenel::ui {
namespace {

TEST(ErrorDisplayText, AppendsAFullStopAfterALetter) { EXPECT_EQ(ErrorDisplayText("abc"), "abc."); }

}  // namespace
}  // namespace parvenel::ui

#include <QTest>

#include "window_test.h"

namespace parvenel::testing {
namespace {

TEST_F(WindowTest, StartsWithTheSplitPanelShown) {
  EXPECT_FALSE(window->Pnl_Divided->isHidden());
  EXPECT_TRUE(window->Pnl_Together->isHidden());
}

}  // namespace
}  // namespace parvenel::testing

#include "ui/window/window_run_host.h"

#include <optional>

#include "window_test.h"

namespace parvenel::test_support {
namespace {

class WindowRunHostTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    start = new QPushButton(window->Pnl_Divided);
    planInfo = new QLabel(window->Pnl_Divided);
    host.emplace(desktop, *window->Gauge1, *start, *window->StatusBar1, planInfo);
  }

  QPushButton* start = nullptr;
  QLabel* planInfo = nullptr;
  std::optional<ui::WindowRunHost> host;
};

TEST_F(WindowRunHostTest, DrivesTheGaugeHeldWithinItsRange) {
  host->SetProgressMaximum(3);
  host->SetProgressPosition(0);
  host->ShowProgress();
  EXPECT_TRUE(window->Gauge1->isVisible());
  host->StepProgress();
  host->StepProgress();
  EXPECT_EQ(window->Gauge1->value(), 2);
  EXPECT_EQ(window->Gauge1->text(), QStringLiteral("66%"));
  host->StepProgress();
  host->StepProgress();
  EXPECT_EQ(window->Gauge1->value(), 3);
  host->SetProgressPosition(-5);
  EXPECT_EQ(window->Gauge1->value(), 0);
  host->HideProgress();
  EXPECT_TRUE(window->Gauge1->isHidden());
  EXPECT_TRUE(window->Gauge2->isHidden());
}

TEST_F(WindowRunHostTest, ANewMaximumKeepsThePositionHeldInsideTheRange) {
  host->StepProgress();
  EXPECT_EQ(window->Gauge1->value(), 1);
  host->SetProgressMaximum(10);
  host->SetProgressPosition(10);
  host->SetProgressMaximum(4);
  EXPECT_EQ(window->Gauge1->value(), 4);
  host->SetProgressMaximum(0);
  EXPECT_EQ(window->Gauge1->value(), 0);
}

TEST_F(WindowRunHostTest, ReachesTheWindowsControlsAndTheDesktop) {
  window->StatusBar1->SetPanelText(1, QStringLiteral("a.bin:校验码已生成！"));
  host->ClearStatus();
  EXPECT_EQ(window->StatusBar1->PanelText(1), QString());
  EXPECT_EQ(window->StatusBar1->PanelText(0).size(), 12);

  host->SetStartEnabled(false);
  EXPECT_FALSE(start->isEnabled());
  host->SetStartEnabled(true);
  EXPECT_TRUE(start->isEnabled());

  host->ShowPlanInfo("每份大小: 2.00 MB");
  EXPECT_EQ(planInfo->text(), QStringLiteral("每份大小: 2.00 MB"));

  host->ShowMessage("文件分割成功", "提示信息", MessageIcon::kInformation);
  ASSERT_EQ(desktop.Messages.size(), 1u);
  EXPECT_EQ(desktop.Messages[0].Text, QStringLiteral("文件分割成功"));
  EXPECT_EQ(desktop.Messages[0].Caption, QStringLiteral("提示信息"));
  EXPECT_EQ(desktop.Messages[0].Icon, MessageIcon::kInformation);
}

TEST_F(WindowRunHostTest, WithoutAPlanLabelThePlanGoesNowhere) {
  ui::WindowRunHost join(desktop, *window->Gauge2, *start, *window->StatusBar1);
  join.ShowPlanInfo("ignored");
  EXPECT_TRUE(planInfo->text().isEmpty());
  EXPECT_TRUE(desktop.Messages.empty());
}

TEST_F(WindowRunHostTest, PumpHandlesPendingClicks) {
  bool stopRequested = false;
  auto* stop = new QPushButton(window->Pnl_Divided);
  QObject::connect(stop, &QPushButton::clicked, [&] { stopRequested = true; });
  QMetaObject::invokeMethod(stop, &QPushButton::click, Qt::QueuedConnection);
  EXPECT_FALSE(stopRequested);
  host->PumpMessages();
  EXPECT_TRUE(stopRequested);
}

}  // namespace
}  // namespace parvenel::test_support

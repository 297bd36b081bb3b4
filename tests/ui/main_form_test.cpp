#include "ui/window/main_form.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <stdexcept>
#include <vector>

#include "run/silent_abort.h"
#include "ui/widgets/handler.h"
#include "window_test.h"

namespace parvenel::test_support {
namespace {

using ui::TFrm_Main;

const char* const kPanelNames[] = {"Pnl_Divided", "Pnl_Together", "Pnl_Encrypt", "Pnl_Help",
                                   "Pnl_About"};

// The names of the content panels that are not hidden.
QStringList ShownPanels(const TFrm_Main& window) {
  QStringList shown;
  for (const char* name : kPanelNames) {
    if (!window.findChild<QFrame*>(QString::fromUtf8(name))->isHidden()) shown << name;
  }
  return shown;
}

void SetAllPanelsVisible(TFrm_Main& window, bool visible) {
  for (const char* name : kPanelNames) {
    window.findChild<QFrame*>(QString::fromUtf8(name))->setVisible(visible);
  }
}

TEST_F(WindowTest, StartUpShowsOnlyTheSplitPanelWhateverWasShownBefore) {
  for (const bool visibleBefore : {true, false}) {
    SetAllPanelsVisible(*window, visibleBefore);
    window->FormCreate();
    EXPECT_EQ(ShownPanels(*window), QStringList{"Pnl_Divided"}) << visibleBefore;
  }
}

TEST_F(WindowTest, StartUpLaysBothGaugesHiddenOverStatusPanelOne) {
  window->Gauge1->show();
  window->FormCreate();
  for (const char* name : {"Gauge1", "Gauge2"}) {
    const auto* gauge = window->findChild<QProgressBar*>(QString::fromUtf8(name));
    ASSERT_NE(gauge, nullptr) << name;
    EXPECT_EQ(gauge->parent(), window->findChild<QStatusBar*>("StatusBar1")) << name;
    EXPECT_EQ(gauge->geometry(), QRect(105, 3, 244, 10)) << name;
    EXPECT_TRUE(gauge->isHidden()) << name;
  }
}

TEST_F(WindowTest, StartUpWritesTodaysDateIntoStatusPanelZero) {
  const QString before = QDate::currentDate().toString(QStringLiteral("  yyyy-MM-dd"));
  window->FormCreate();
  const QString after = QDate::currentDate().toString(QStringLiteral("  yyyy-MM-dd"));
  const QString shown = window->StatusBar1->PanelText(0);
  EXPECT_TRUE(shown == before || shown == after) << shown.toStdString();
  EXPECT_EQ(window->StatusBar1->PanelText(1), QString());
}

TEST_F(WindowTest, StartUpCentresTheWindowOnItsScreen) {
  window->move(0, 0);
  window->FormCreate();
  const QRect screen = window->screen()->geometry();
  const QRect outer = window->frameGeometry();
  EXPECT_EQ(outer.x() - screen.x(), (screen.width() - outer.width()) / 2);
  EXPECT_EQ(outer.y() - screen.y(), (screen.height() - outer.height()) / 2);
  EXPECT_EQ(window->size(), QSize(452, 329));
}

TEST_F(WindowTest, StartUpAgainWiresNothingTwice) {
  // The drop boxes' filters, and the window's offer of a copy to every drag, are children.
  const auto childCounts = [this] {
    return std::vector<qsizetype>{window->children().size(), window->edt_path->children().size(),
                                  window->edt_src->children().size()};
  };
  const std::vector<qsizetype> before = childCounts();
  window->FormCreate();
  EXPECT_EQ(childCounts(), before);
}

struct NavigationCase {
  const char* button;
  const char* panel;
  Qt::Key digit;  // pressed with Ctrl
};

void PrintTo(const NavigationCase& c, std::ostream* out) { *out << c.button; }

class NavigationTest : public WindowTest, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(NavigationTest, EachButtonShowsItsPanelAndHidesTheOthers) {
  SetAllPanelsVisible(*window, true);
  auto* button = window->findChild<QToolButton*>(QString::fromUtf8(GetParam().button));
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(ShownPanels(*window), QStringList{GetParam().panel});
  EXPECT_FALSE(button->isDown());
}

// From a box of every panel; a focus left on a hidden panel goes along to the shown one.
TEST_P(NavigationTest, EachButtonsKeyShowsItsPanelFromAnyControl) {
  QWidget* const starts[] = {window->edt_src,  window->sedt_size,  window->CB_unit,
                             window->ListBox1, window->edt_OldPwd, window->RichEdit1};
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get())) << "a precondition, not the subject";
  for (QWidget* from : starts) {
    SCOPED_TRACE(from->objectName().toStdString());
    for (QFrame* panel : window->findChildren<QFrame*>(QRegularExpression("^Pnl_[A-Z]"))) {
      panel->setVisible(panel->isAncestorOf(from));
    }
    from->setFocus();
    ASSERT_TRUE(from->hasFocus());
    QTest::keyClick(from, GetParam().digit, Qt::ControlModifier);
    EXPECT_EQ(ShownPanels(*window), QStringList{GetParam().panel});
    EXPECT_TRUE(QApplication::focusWidget() == nullptr || QApplication::focusWidget()->isVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(Strip, NavigationTest,
                         ::testing::Values(NavigationCase{"btn_Divide", "Pnl_Divided", Qt::Key_1},
                                           NavigationCase{"SpeedButton2", "Pnl_Together",
                                                          Qt::Key_2},
                                           NavigationCase{"SpeedButton3", "Pnl_Encrypt", Qt::Key_3},
                                           NavigationCase{"SpeedButton5", "Pnl_Help", Qt::Key_4},
                                           NavigationCase{"SpeedButton6", "Pnl_About", Qt::Key_5}));

TEST_F(WindowTest, CtrlSixShowsTheCooperationBoxAndNoKeyQuits) {
  window->edt_src->setFocus();
  QTest::keyClick(window->edt_src, Qt::Key_6, Qt::ControlModifier);
  ASSERT_EQ(desktop.Messages.size(), 1u);
  EXPECT_EQ(desktop.Messages[0].Caption, QStringLiteral("合作推广"));
  for (int digit = Qt::Key_7; digit <= Qt::Key_9; ++digit) {
    QTest::keyClick(window->edt_src, Qt::Key(digit), Qt::ControlModifier);
  }
  EXPECT_TRUE(window->isVisible());
}

// However the request comes (the window manager, another program), as a dialog of fixed size.
TEST_F(WindowTest, AMaximiseOrFullScreenRequestLeavesTheWindowAsItIs) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  const QRect before = window->geometry();
  for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
    SCOPED_TRACE(state);
    window->setWindowState(state);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowState() == Qt::WindowNoState; }));
    EXPECT_EQ(window->size(), QSize(452, 329));
    EXPECT_EQ(window->geometry(), before);
  }
  window->showMaximized();
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowState() == Qt::WindowNoState; }));
  EXPECT_EQ(window->geometry(), before);
}

TEST_F(WindowTest, ExitButtonClosesTheWindow) {
  QTest::mouseClick(window->SpeedButton4, Qt::LeftButton);
  EXPECT_TRUE(window->isHidden());
}

TEST_F(WindowTest, ARunsGaugeStaysVisibleWhenThePanelChanges) {
  window->Gauge1->show();
  QTest::mouseClick(window->SpeedButton2, Qt::LeftButton);
  EXPECT_TRUE(window->Gauge1->isVisible());
  EXPECT_TRUE(window->Pnl_Divided->isHidden());
}

TEST_F(WindowTest, CloseDuringARunWaitsForTheRunToEnd) {
  {
    TFrm_Main::RunScope run(*window);
    QTest::mouseClick(window->SpeedButton4, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isHidden());
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->isHidden(); }));
}

TEST_F(WindowTest, ARunWithoutACloseRequestLeavesTheWindowOpen) {
  { TFrm_Main::RunScope run(*window); }
  QCoreApplication::processEvents();
  EXPECT_FALSE(window->isHidden());
}

TEST_F(WindowTest, HeldBackCloseWaitsForAnOpenModalBox) {
  QDialog box(window.get());
  box.setWindowModality(Qt::ApplicationModal);
  {
    TFrm_Main::RunScope run(*window);
    window->close();
    box.show();
  }
  QCoreApplication::processEvents();
  EXPECT_FALSE(window->isHidden());
  box.hide();
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->isHidden(); }));
}

// A button of the window whose handler, connected as the window's are, throws what `thrower`
// throws.
template <typename Thrower>
QPushButton* ThrowingButton(TFrm_Main& window, Thrower thrower) {
  auto* button = new QPushButton(QStringLiteral("throw"), window.Pnl_Divided);
  button->setGeometry(0, 0, 40, 20);
  button->show();
  QObject::connect(button, &QPushButton::clicked, &window, ui::Guarded(thrower));
  return button;
}

TEST_F(WindowTest, AnExceptionFromAHandlerIsShownAndTheWindowGoesOn) {
  QPushButton* button =
      ThrowingButton(*window, [] { throw std::runtime_error("无法创建文件 /x/Part01"); });
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::mouseClick(button, Qt::LeftButton);

  ASSERT_EQ(desktop.Messages.size(), 2u);
  EXPECT_EQ(desktop.Messages[0].Text, QStringLiteral("无法创建文件 /x/Part01."));
  // The test binary's file name is the application's title here.
  EXPECT_EQ(desktop.Messages[0].Caption, QStringLiteral("main_form_tests"));
  EXPECT_EQ(desktop.Messages[0].Icon, MessageIcon::kError);
  QTest::mouseClick(window->SpeedButton2, Qt::LeftButton);
  EXPECT_EQ(ShownPanels(*window), QStringList{"Pnl_Together"});
}

TEST_F(WindowTest, ASilentAbortShowsNothing) {
  QPushButton* button = ThrowingButton(*window, [] { throw SilentAbort(); });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(desktop.Messages.empty());
  QTest::mouseClick(window->SpeedButton3, Qt::LeftButton);
  EXPECT_EQ(ShownPanels(*window), QStringList{"Pnl_Encrypt"});
}

}  // namespace
}  // namespace parvenel::test_support

// What a screen reader finds in the window, walked through QAccessible as the platform's
// accessibility bridge walks it, and what the keyboard alone does: the order in which Tab visits
// the controls, the focus always shown, Enter on a button.
#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "window_test.h"

namespace parvenel::test_support {
namespace {

using ui::TFrm_Main;

// The control a piece of the accessibility tree or of the focus chain belongs to: the nearest
// object carrying a control's name (Qt's own inner parts are named "qt_..." or not at all).
QString ControlName(const QObject* object) {
  for (; object != nullptr; object = object->parent()) {
    const QString name = object->objectName();
    if (!name.isEmpty() && !name.startsWith(QStringLiteral("qt_"))) return name;
  }
  return QString();
}

// Calls `visit` for every interface below `root` that stands for a control of its own.
void WalkControls(QAccessibleInterface* root,
                  const std::function<void(QAccessibleInterface*)>& visit) {
  for (int i = 0; i < root->childCount(); ++i) {
    QAccessibleInterface* child = root->child(i);
    if (child == nullptr) continue;
    const QObject* object = child->object();
    if (object != nullptr && ControlName(object) == object->objectName()) visit(child);
    WalkControls(child, visit);
  }
}

QAccessibleInterface* InterfaceOf(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

// Lists compare as text, so that a failure prints the names rather than their bytes.
std::string Text(const QStringList& names) { return names.join(QLatin1Char(' ')).toStdString(); }
std::string Text(const QString& text) { return text.toStdString(); }

TEST_F(WindowTest, EveryControlHasANameAndEveryEmptyLineSaysWhatItShows) {
  QStringList visited;
  QStringList unnamed;
  WalkControls(InterfaceOf(window.get()), [&](QAccessibleInterface* control) {
    const QString name = control->object()->objectName();
    visited << name;
    // A label is read by its text; one without text yet must at least say what it will show.
    const bool needsName = control->role() != QAccessible::StaticText;
    if (control->text(QAccessible::Name).isEmpty() &&
        (needsName || control->text(QAccessible::Description).isEmpty())) {
      unnamed << name;
    }
  });
  EXPECT_EQ(Text(unnamed), "");
  // The walk reached the panels, hidden ones too, their inner group boxes and the status bar.
  for (const char* name : {"Image1", "btn_Divide", "edt_src", "sedt_count", "BitBtn1", "edt_Result",
                           "edt_NewPwd", "RichEdit1", "Label20", "StatusPanel2", "Gauge2"}) {
    EXPECT_TRUE(visited.contains(QString::fromUtf8(name))) << name;
  }
}

struct NameCase {
  const char* control;
  const char* name;
  const char* label;  // the label announced with the control, or nullptr
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.control; }

class ControlNameTest : public WindowTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ControlNameTest, IsNamedByTheLabelBesideItOrByItsHint) {
  auto* control = window->findChild<QWidget*>(QString::fromUtf8(GetParam().control));
  ASSERT_NE(control, nullptr);
  QAccessibleInterface* accessible = InterfaceOf(control);
  EXPECT_EQ(Text(accessible->text(QAccessible::Name)), GetParam().name);
  if (GetParam().label == nullptr) return;
  // A control in a group box is labelled by the box's title as well.
  QStringList labels;
  for (const auto& [label, relation] : accessible->relations(QAccessible::Label)) {
    labels << label->object()->objectName();
  }
  EXPECT_TRUE(labels.contains(QString::fromUtf8(GetParam().label))) << Text(labels);
}

INSTANTIATE_TEST_SUITE_P(
    Window, ControlNameTest,
    ::testing::Values(
        NameCase{"edt_src", "文件路径", "Label2"}, NameCase{"edt_des", "目标路径", "Label5"},
        NameCase{"sedt_size", "每份大小", "Label4"}, NameCase{"sedt_count", "分割份数", "Label3"},
        NameCase{"edt_TogDir", "文件目录", "Label10"},
        NameCase{"ListBox1", "待合成文件列表", nullptr}, NameCase{"BitBtn7", "字典降序", nullptr},
        NameCase{"btn_asc", "字典升序", nullptr}, NameCase{"BitBtn8", "向上移动", nullptr},
        NameCase{"BitBtn9", "向下移动", nullptr}, NameCase{"BitBtn10", "删除选择", nullptr},
        NameCase{"BitBtn1", "清除列表", nullptr}, NameCase{"edt_path", "文件路径:", "Label6"},
        NameCase{"edt_Result", "校验码：", "Label7"}, NameCase{"edt_OldPwd", "明文", "Label8"},
        NameCase{"edt_NewPwd", "密文", "Label9"}));

TEST_F(WindowTest, StatusPanelsReadTheirTextAndSayWhichPanelTheyAre) {
  window->StatusBar1->SetPanelText(1, QStringLiteral("a.bin:校验码已生成！"));
  QStringList read;
  for (int index = 0; index < 3; ++index) {
    QAccessibleInterface* panel = InterfaceOf(
        window->StatusBar1->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(index)));
    read << panel->text(QAccessible::Name) + '|' + panel->text(QAccessible::Description);
  }
  const QStringList expected = {window->StatusBar1->PanelText(0) + QStringLiteral("|日期"),
                                QStringLiteral("a.bin:校验码已生成！|状态"),
                                QStringLiteral("|备用")};
  EXPECT_EQ(Text(read), Text(expected));
}

struct TabCase {
  const char* stripButton;
  QStringList panelStops;
};

void PrintTo(const TabCase& c, std::ostream* out) { *out << c.stripButton; }

// Tabs from the focus that the panel switch left, once round the panel.
QStringList TabRound(TFrm_Main& window, qsizetype stops) {
  QStringList reached{ControlName(QApplication::focusWidget())};
  for (qsizetype tab = 0; tab < std::max<qsizetype>(stops, 1); ++tab) {
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr ? focused : &window, Qt::Key_Tab);
    reached << ControlName(QApplication::focusWidget());
  }
  return reached;
}

class TabOrderTest : public WindowTest, public ::testing::WithParamInterface<TabCase> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Only in the active window does Tab pass over the unchecked radio button, as users see it.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get())) << "a precondition, not the subject";
  }

  // Shows the case's panel as a pointer does, from a focus in another panel.
  void ShowPanel() {
    window->SpeedButton2Click();
    window->edt_TogDir->setFocus(Qt::TabFocusReason);
    window->SpeedButton3Click();
    QTest::mouseClick(window->findChild<QToolButton*>(GetParam().stripButton), Qt::LeftButton);
  }
};

// The strip's buttons are never reached: a panel switch puts the focus on the panel's first
// control, and Tab goes round the panel from there. Of the two radio buttons Tab reaches the
// checked one; the arrow keys move between them, as in every radio group.
TEST_P(TabOrderTest, ASwitchFocusesThePanelAndTabGoesRoundItRowByRow) {
  ShowPanel();
  const QStringList& stops = GetParam().panelStops;
  const QStringList expected =
      stops.isEmpty() ? QStringList{QString(), QString()} : stops + QStringList{stops.first()};
  EXPECT_EQ(Text(TabRound(*window, stops.size())), Text(expected));
}

// However the window's style draws it, as a caret, a frame or a dotted rectangle.
TEST_P(TabOrderTest, EveryStopLooksDifferentWithTheFocus) {
  // The styles that draw least: the platform's classic one, and a caret that never blinks off.
  const QString previousStyle = QApplication::style()->name();
  const int previousFlashTime = QApplication::cursorFlashTime();
  QApplication::setStyle(QStringLiteral("Windows"));
  QApplication::setCursorFlashTime(0);
  ShowPanel();
  QStringList unseen;
  for (const QString& name : GetParam().panelStops) {
    auto* stop = window->findChild<QWidget*>(name);
    ASSERT_TRUE(stop->hasFocus()) << name.toStdString();
    const QImage focused = stop->grab().toImage();
    QTest::keyClick(stop, Qt::Key_Tab);
    if (stop->grab().toImage() == focused) unseen << name;
  }
  QApplication::setStyle(previousStyle);
  QApplication::setCursorFlashTime(previousFlashTime);
  EXPECT_EQ(Text(unseen), "");
}

INSTANTIATE_TEST_SUITE_P(
    Panels, TabOrderTest,
    ::testing::Values(TabCase{"btn_Divide",
                              {"edt_src", "Button1", "edt_des", "Button2", "rb_BySize", "sedt_size",
                               "CB_unit", "sedt_count", "btn_Start", "BitBtn2"}},
                      TabCase{"SpeedButton2",
                              {"edt_TogDir", "BitBtn6", "ListBox1", "BitBtn7", "btn_asc", "BitBtn8",
                               "BitBtn9", "BitBtn10", "BitBtn1", "btn_StartTog", "BitBtn5"}},
                      TabCase{"SpeedButton3",
                              {"edt_path", "CB_Copy", "btn_Check", "edt_Result", "edt_OldPwd",
                               "CheckBox1", "edt_NewPwd", "BitBtn3", "BitBtn4", "Memo1"}},
                      TabCase{"SpeedButton5", {"RichEdit1"}}, TabCase{"SpeedButton6", {}}));

TEST_F(WindowTest, AtStartTheFocusIsOnTheSourceBox) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get())) << "a precondition, not the subject";
  EXPECT_EQ(Text(ControlName(QApplication::focusWidget())), "edt_src");
}

// Enter and the keypad's Enter press a focused button once, as Space does. "选择文件并校验"
// takes Enter through its own key handler, which checksum_panel_test covers.
TEST_F(WindowTest, EnterPressesTheFocusedPushButtonOnce) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get())) << "a precondition, not the subject";
  QStringList pressedOnce;
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    if (button == window->btn_Check) continue;
    for (const Qt::KeyboardModifiers keypad : {Qt::NoModifier, Qt::KeypadModifier}) {
      for (QWidget* panel = button->parentWidget(); panel != window.get();
           panel = panel->parentWidget()) {
        panel->show();
      }
      button->setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(button->hasFocus()) << button->objectName().toStdString();
      QSignalSpy clicks(button, &QAbstractButton::clicked);
      QTest::keyClick(button, keypad ? Qt::Key_Enter : Qt::Key_Return, keypad);
      if (clicks.count() == 1 && keypad) pressedOnce << button->objectName();
      if (clicks.count() != 1) break;
    }
  }
  pressedOnce.sort();
  EXPECT_EQ(Text(pressedOnce),
            "BitBtn1 BitBtn10 BitBtn2 BitBtn3 BitBtn4 BitBtn5 BitBtn6 BitBtn7 BitBtn8 BitBtn9 "
            "Button1 Button2 btn_Start btn_StartTog btn_asc");
}

}  // namespace
}  // namespace parvenel::test_support

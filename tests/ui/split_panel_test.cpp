#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/path_text.h"
#include "temp_dir.h"
#include "window_test.h"

namespace parvenel::test_support {
namespace {

using ui::TFrm_Main;

const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

// The focus moving on to another control of the window, without depending on the window being
// the active one.
void Leave(QWidget* widget) {
  QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(widget, &leave);
}

QColor TextColour(const QWidget* widget) { return widget->palette().color(QPalette::WindowText); }

class SplitPanelTest : public WindowTest {
 protected:
  // A source of `size` bytes in its own folder; pieces go to `destination`.
  void MakeSource(size_t size) {
    content = RandomBytes(size, 7);
    WriteFile(sourcePath, content);
    window->edt_src->setText(QString::fromStdString(sourcePath));
    window->edt_des->setText(QString::fromStdString(destination.Path()));
  }

  void SplitBySize(int size, const char* unit) {
    window->CB_unit->setCurrentText(QString::fromUtf8(unit));
    window->sedt_size->setValue(size);
    QTest::mouseClick(window->btn_Start, Qt::LeftButton);
  }

  // The one result folder the split made in the destination.
  std::string ResultFolder() const {
    const std::vector<std::string> names = SortedNames(destination.Path());
    EXPECT_EQ(names.size(), 1u);
    return names.empty() ? std::string() : destination / names.front();
  }

  // Calls `hook` with the gauge's new position while the run pumps.
  void OnGaugeStep(std::function<void(int)> hook) {
    QObject::connect(window->Gauge1, &QProgressBar::valueChanged, window.get(), std::move(hook));
  }

  TempDir sources;
  TempDir destination;
  std::string sourcePath = sources / "source.bin";
  std::string content;
};

TEST_F(SplitPanelTest, ChoosingAFileShowsItsSizeInGreen) {
  WriteFile(sourcePath, RandomBytes(12345, 1));
  desktop.SetNextOpenFileName(QString::fromStdString(sourcePath));
  QTest::mouseClick(window->Button1, Qt::LeftButton);
  EXPECT_EQ(window->edt_src->text().toStdString(), sourcePath);
  EXPECT_EQ(window->Lab_SizeInfo->text(), QStringLiteral("当前待分割文件大小为:12345字节"));
  EXPECT_EQ(TextColour(window->Lab_SizeInfo), kGreen);
}

TEST_F(SplitPanelTest, CancellingTheOpenDialogLeavesTheSourceAsItWas) {
  window->edt_src->setText(QStringLiteral("typed"));
  QTest::mouseClick(window->Button1, Qt::LeftButton);
  EXPECT_EQ(window->edt_src->text(), QStringLiteral("typed"));
  EXPECT_TRUE(window->Lab_SizeInfo->text().isEmpty());
}

TEST_F(SplitPanelTest, LeavingTheSourceBoxShowsWhatTheTrimmedTextNames) {
  WriteFile(sourcePath, "abc");
  const struct {
    std::string typed;
    QString line;
    QColor colour;
  } cases[] = {
      {"  " + sourcePath + " ", QStringLiteral("当前待分割文件大小为:3字节"), kGreen},
      {sources.Path(), QStringLiteral("待分割文件不存在"), kRed},
      {sources / "missing", QStringLiteral("待分割文件不存在"), kRed},
      {"", QStringLiteral("待分割文件不存在"), kRed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    window->edt_src->clear();
    QTest::keyClicks(window->edt_src, QString::fromStdString(c.typed));
    Leave(window->edt_src);
    EXPECT_EQ(window->Lab_SizeInfo->text(), c.line);
    EXPECT_EQ(TextColour(window->Lab_SizeInfo), c.colour);
  }
}

TEST_F(SplitPanelTest, ASourceThatCannotBeOpenedReachesTheErrorDisplay) {
  WriteFile(sourcePath, "abc");
  window->edt_src->setText(QString::fromStdString(sourcePath));
  Leave(window->edt_src);
  const QString before = window->Lab_SizeInfo->text();
  const ScopedFileFault fault(FileOperation::kOpen, FaultTarget::Exactly(sourcePath), 1, EACCES);
  Leave(window->edt_src);
  ASSERT_EQ(desktop.Messages.size(), 1u);
  EXPECT_TRUE(desktop.Messages[0].Text.contains(QString::fromUtf8(std::strerror(EACCES))));
  EXPECT_EQ(desktop.Messages[0].Caption, TestApplication().Title());
  EXPECT_EQ(desktop.Messages[0].Icon, MessageIcon::kError);
  EXPECT_EQ(window->Lab_SizeInfo->text(), before);
}

TEST_F(SplitPanelTest, NamesQtCouldNotCarryAreRefusedAsUnusableNeverAsMissing) {
  SKIP_WHERE_NAMES_ARE_UTF16();
  // What Qt makes of a name that is not UTF-8: its bytes no longer name the file.
  const QString unusable = QString::fromStdString(sources / "\xB7\xD6.bin");
  desktop.SetNextOpenFileName(unusable);
  QTest::mouseClick(window->Button1, Qt::LeftButton);
  EXPECT_EQ(window->Lab_SizeInfo->text(), QStringLiteral("文件名含有无法识别的字符，不能使用"));
  EXPECT_EQ(TextColour(window->Lab_SizeInfo), kRed);

  for (QLineEdit* TFrm_Main::*box : {&TFrm_Main::edt_src, &TFrm_Main::edt_des}) {
    MakeSource(10);
    desktop.Messages.clear();
    (window.get()->*box)->setText(unusable);
    QTest::mouseClick(window->btn_Start, Qt::LeftButton);

    ASSERT_EQ(desktop.Messages.size(), 1u);
    EXPECT_EQ(desktop.Messages[0].Text,
              QStringLiteral("文件名含有无法识别的字符，不能使用：\n") + unusable);
    EXPECT_EQ(desktop.Messages[0].Caption, QStringLiteral("错误提示"));
    EXPECT_TRUE(ListDirectory(destination.Path()).empty());
  }
}

TEST_F(SplitPanelTest, TheFolderPickerFillsTheDestinationAndACancelEmptiesIt) {
  desktop.SetNextFolder(QStringLiteral("/chosen"));
  QTest::mouseClick(window->Button2, Qt::LeftButton);
  EXPECT_EQ(window->edt_des->text(), QStringLiteral("/chosen"));
  QTest::mouseClick(window->Button2, Qt::LeftButton);
  EXPECT_TRUE(window->edt_des->text().isEmpty());
  EXPECT_EQ(desktop.FolderInstructions,
            QStringList({QStringLiteral("请选择目录"), QStringLiteral("请选择目录")}));
}

TEST_F(SplitPanelTest, ChosenNamesInTheChineseCodePageReadDecodedAndAreSplitByteForByte) {
  SKIP_WHERE_NAMES_ARE_UTF16();
  // "测.bin" and the folder "目标" as a Chinese Windows writes them; the dialogs hand them over as
  // Qt shows them, with U+FFFD for each byte.
  const std::string source = sources / "\xB2\xE2.bin";
  const std::string target = destination / "\xC4\xBF\xB1\xEA";
  WriteFile(source, "abc");
  CreateDirectories(target);
  desktop.SetNextOpenFileName(QString::fromStdString(source));
  desktop.SetNextFolder(QString::fromStdString(target));

  QTest::mouseClick(window->Button1, Qt::LeftButton);
  QTest::mouseClick(window->Button2, Qt::LeftButton);

  EXPECT_EQ(window->edt_src->text(), QString::fromStdString(sources.Path()) + "/测.bin");
  EXPECT_EQ(window->edt_des->text(), QString::fromStdString(destination.Path()) + "/目标");
  EXPECT_EQ(window->Lab_SizeInfo->text(), QStringLiteral("当前待分割文件大小为:3字节"));
  SplitBySize(2, "Byte");
  ASSERT_EQ(desktop.Messages.size(), 1u);
  EXPECT_EQ(desktop.Messages[0].Text, QStringLiteral("文件分割成功"));
  const std::vector<std::string> results = SortedNames(target);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(ReadFile(target + "/" + results[0] + "/Part01"), "ab");
  EXPECT_EQ(ReadFile(target + "/" + results[0] + "/Part02"), "c");
}

TEST_F(SplitPanelTest, RadioButtonsEnableTheirOptionsOnceTheModeChanges) {
  const struct {
    const char* name;
    std::vector<QRadioButton * TFrm_Main::*> clicks;
    bool sizeEnabled, unitEnabled, countEnabled;
  } cases[] = {
      {"at start", {}, true, true, true},
      {"the checked one again", {&TFrm_Main::rb_BySize}, true, true, true},
      {"by count", {&TFrm_Main::RB_ByCount}, false, false, true},
      {"by count, by size", {&TFrm_Main::RB_ByCount, &TFrm_Main::rb_BySize}, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWindow();
    for (QRadioButton* TFrm_Main::*radio : c.clicks) {
      QTest::mouseClick(window.get()->*radio, Qt::LeftButton);
    }
    EXPECT_EQ(window->sedt_size->isEnabled(), c.sizeEnabled);
    EXPECT_EQ(window->CB_unit->isEnabled(), c.unitEnabled);
    EXPECT_EQ(window->sedt_count->isEnabled(), c.countEnabled);
  }
}

TEST_F(SplitPanelTest, SpinEditsHoldTheirRangeOnceLeft) {
  const struct {
    QString typed;
    bool paste;
    QString shown;  // after leaving the box
    int value;
  } cases[] = {
      {"0", false, "1", 1},     {"1234567", false, "999999", 999999},
      {"-5", false, "1", 1},    {"+7", false, "+7", 7},
      {"1.5", false, "1.5", 1}, {"4a2", false, "42", 42},  // typing a letter is refused
      {"x9", true, "x9", 1},                               // pasted text is not filtered
      {"", false, "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    ui::SpinEdit* box = window->sedt_size;
    box->setValue(2);
    box->selectAll();
    if (c.paste) {
      QGuiApplication::clipboard()->setText(c.typed);
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else if (c.typed.isEmpty()) {
      QTest::keyClick(box, Qt::Key_Delete);
    } else {
      QTest::keyClicks(box, c.typed);
    }
    EXPECT_EQ(box->value(), c.value) << "before leaving";
    Leave(box);
    EXPECT_EQ(box->text(), c.shown);
    EXPECT_EQ(box->value(), c.value);
  }
}

TEST_F(SplitPanelTest, ZeroTypedIntoABoxRunsWithOne) {
  MakeSource(10);
  const struct {
    QRadioButton* TFrm_Main::*mode;
    ui::SpinEdit* TFrm_Main::*box;
    QString info;
  } cases[] = {
      {&TFrm_Main::rb_BySize, &TFrm_Main::sedt_size, QStringLiteral("每份文件大小:1MB,分割为:1份")},
      {&TFrm_Main::RB_ByCount, &TFrm_Main::sedt_count,
       QStringLiteral("每份文件大小:10.00Byte,分割为:1份")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.info.toStdString());
    QTest::mouseClick(window.get()->*c.mode, Qt::LeftButton);
    ui::SpinEdit* box = window.get()->*c.box;
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("0"));
    QTest::mouseClick(window->btn_Start, Qt::LeftButton);
    EXPECT_EQ(window->Lab_DivideInfo->text(), c.info);
    ASSERT_FALSE(desktop.Messages.empty());
    EXPECT_EQ(desktop.Messages.back().Text, QStringLiteral("文件分割成功"));
  }
}

TEST_F(SplitPanelTest, TheBoxesAreTrimmedBeforeTheSplit) {
  MakeSource(5000);
  window->edt_src->setText(QString::fromStdString("  " + sourcePath + "\t"));
  window->edt_des->setText(QString::fromStdString(" " + destination.Path() + "/ "));
  SplitBySize(4096, "Byte");
  const std::string folder = ResultFolder();
  EXPECT_EQ(ReadFile(folder + "/Part01") + ReadFile(folder + "/Part02"), content);
  EXPECT_EQ(desktop.Messages.back().Text, QStringLiteral("文件分割成功"));
}

TEST_F(SplitPanelTest, ASplitWritesThePiecesWithTheGaugeShownMeanwhile) {
  MakeSource(10000);
  std::vector<bool> gaugeShown;
  std::vector<bool> startEnabled;
  std::vector<bool> stopEnabled;
  OnGaugeStep([&](int position) {
    if (position == 0) return;  // the reset before the gauge is shown
    gaugeShown.push_back(window->Gauge1->isVisible());
    startEnabled.push_back(window->btn_Start->isEnabled());
    stopEnabled.push_back(window->BitBtn2->isEnabled());
  });
  SplitBySize(4096, "Byte");

  const std::string folder = ResultFolder();
  EXPECT_TRUE(
      QString::fromStdString(FileNameOf(folder)).contains(QRegularExpression("^result\\d{6}$")));
  EXPECT_EQ(SortedNames(folder), (std::vector<std::string>{"Part01", "Part02", "Part03"}));
  EXPECT_EQ(
      ReadFile(folder + "/Part01") + ReadFile(folder + "/Part02") + ReadFile(folder + "/Part03"),
      content);
  EXPECT_EQ(ReadFile(folder + "/Part03").size(), 10000u - 2 * 4096);
  EXPECT_EQ(window->Lab_DivideInfo->text(), QStringLiteral("每份文件大小:4096Byte,分割为:3份"));
  EXPECT_EQ(gaugeShown, std::vector<bool>(3, true));
  EXPECT_EQ(startEnabled, std::vector<bool>(3, false));
  EXPECT_EQ(stopEnabled, std::vector<bool>(3, true));
  EXPECT_EQ(window->Gauge1->maximum(), 3);
  EXPECT_FALSE(window->Gauge1->isVisible());
  EXPECT_TRUE(window->btn_Start->isEnabled());
  ASSERT_EQ(desktop.Messages.size(), 1u);
  EXPECT_EQ(desktop.Messages[0].Text, QStringLiteral("文件分割成功"));
  EXPECT_EQ(desktop.Messages[0].Caption, QStringLiteral("提示信息"));
  EXPECT_EQ(desktop.Messages[0].Icon, MessageIcon::kInformation);
}

TEST_F(SplitPanelTest, EscDuringASplitStopsItAfterTheStepInProgress) {
  MakeSource(10000);
  // Posted as the run resets its gauge, so it arrives through the run's first pump, which follows
  // the first step: the whole first piece.
  OnGaugeStep([&](int position) {
    if (position != 0) return;
    QCoreApplication::postEvent(window->edt_src,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  });
  SplitBySize(1000, "Byte");

  const std::string folder = ResultFolder();
  EXPECT_EQ(SortedNames(folder), std::vector<std::string>{"Part01"});
  EXPECT_EQ(ReadFile(folder + "/Part01"), content.substr(0, 1000));
  ASSERT_EQ(desktop.Messages.size(), 1u);
  EXPECT_EQ(desktop.Messages[0].Text, QStringLiteral("文件分割已停止"));
  EXPECT_TRUE(window->btn_Start->isEnabled());
}

TEST_F(SplitPanelTest, EscPressesTheStopButtonOfTheShownPanelOnly) {
  using Prepare = void (*)(TFrm_Main&);
  using Target = QWidget* (*)(TFrm_Main&);
  const struct {
    const char* name;
    Prepare prepare;
    Target target;
    bool stops;
  } cases[] = {
      {"source box", [](TFrm_Main&) {}, [](TFrm_Main& w) -> QWidget* { return w.edt_src; }, true},
      {"closed drop-down list", [](TFrm_Main&) {},
       [](TFrm_Main& w) -> QWidget* { return w.CB_unit; }, true},
      {"spin edit", [](TFrm_Main&) {}, [](TFrm_Main& w) -> QWidget* { return w.sedt_size; }, false},
      {"open drop-down list", [](TFrm_Main& w) { w.CB_unit->showPopup(); },
       [](TFrm_Main& w) -> QWidget* { return w.CB_unit->view(); }, false},
      {"join panel shown", [](TFrm_Main& w) { w.SpeedButton2Click(); },
       [](TFrm_Main& w) -> QWidget* { return &w; }, false},
      {"help panel shown", [](TFrm_Main& w) { w.SpeedButton5Click(); },
       [](TFrm_Main& w) -> QWidget* { return &w; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWindow();
    QSignalSpy stopClicks(window->BitBtn2, &QPushButton::clicked);
    c.prepare(*window);
    QTest::keyClick(c.target(*window), Qt::Key_Escape);
    EXPECT_EQ(stopClicks.count(), c.stops ? 1 : 0);
    EXPECT_EQ(window->Split.StopSplit, c.stops);
  }
}

TEST_F(SplitPanelTest, AFileErrorDuringTheRunReachesTheErrorDisplay) {
  MakeSource(10000);
  const ScopedFileFault fault(FileOperation::kWrite, FaultTarget::EndingWith("/Part01"), 1, ENOSPC);
  SplitBySize(4096, "Byte");

  ASSERT_EQ(desktop.Messages.size(), 1u);
  EXPECT_TRUE(desktop.Messages[0].Text.contains(QString::fromUtf8(std::strerror(ENOSPC))));
  EXPECT_EQ(desktop.Messages[0].Caption, TestApplication().Title());
  EXPECT_EQ(desktop.Messages[0].Icon, MessageIcon::kError);
  EXPECT_TRUE(window->btn_Start->isEnabled());
  EXPECT_FALSE(window->Gauge1->isVisible());
}

}  // namespace
}  // namespace parvenel::test_support

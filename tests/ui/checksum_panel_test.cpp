#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTest>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

#include "md5/digest_text.h"
#include "md5/md5.h"
#include "platform/file_faults.h"
#include "temp_dir.h"
#include "window_test.h"

namespace parvenel::test_support {
namespace {

constexpr char kAbcChecksum[] = "90015098-3CD24FB0-D6963F7D-28E17F72";
constexpr char kEmptyChecksum[] = "D41D8CD9-8F00B204-E9800998-ECF8427E";
// Three whole 4 MiB steps of the digest and one byte.
constexpr size_t kThreeStepsAndAByte = (12 << 20) + 1;

QString GroupedChecksumOf(const std::string& content) {
  return QString::fromStdString(GroupedDigestText(Md5OfText(content)));
}

// Pixels of `box` as drawn now that have the colour of Qt's selection, active or inactive.
int SelectionPixels(QLineEdit* box) {
  const QPalette standard = QApplication::palette(box);
  const QImage image = box->grab().toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (pixel == standard.color(QPalette::Active, QPalette::Highlight) ||
          pixel == standard.color(QPalette::Inactive, QPalette::Highlight)) {
        ++count;
      }
    }
  }
  return count;
}

class ChecksumPanelTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window->SpeedButton3Click();
  }

  // Answers the open dialog with `path` and presses "选择文件并校验".
  void CheckFile(const std::string& path) {
    desktop.SetNextOpenFileName(QString::fromStdString(path));
    QTest::mouseClick(window->btn_Check, Qt::LeftButton);
  }

  QString Status() const { return window->StatusBar1->PanelText(1); }

  TempDir dir;
};

TEST_F(ChecksumPanelTest, CancellingTheDialogChangesNothing) {
  window->edt_path->setText(QStringLiteral("/earlier/file"));
  window->edt_Result->setText(QString::fromUtf8(kAbcChecksum));
  window->StatusBar1->SetPanelText(1, QStringLiteral("file:校验码已生成！"));

  QTest::mouseClick(window->btn_Check, Qt::LeftButton);

  EXPECT_EQ(desktop.OpenRequests.size(), 1u);
  EXPECT_EQ(window->edt_path->text(), QStringLiteral("/earlier/file"));
  EXPECT_EQ(window->edt_Result->text(), QString::fromUtf8(kAbcChecksum));
  EXPECT_EQ(Status(), QStringLiteral("file:校验码已生成！"));
  EXPECT_TRUE(desktop.ClipboardTexts.isEmpty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

struct FileCase {
  const char* content;
  bool copy;
  const char* checksum;
};

void PrintTo(const FileCase& c, std::ostream* os) {
  *os << '"' << c.content << (c.copy ? "\" copied" : "\" not copied");
}

class FileChecksumTest : public ChecksumPanelTest,
                         public ::testing::WithParamInterface<FileCase> {};

TEST_P(FileChecksumTest, ShowsTheGroupedChecksumAndNamesTheFile) {
  const FileCase& c = GetParam();
  const std::string path = dir / "校验 数据.txt";
  WriteFile(path, c.content);
  window->CB_Copy->setChecked(c.copy);
  window->edt_Result->setText(QStringLiteral("an older checksum"));

  CheckFile(path);

  EXPECT_EQ(window->edt_path->text(), QString::fromStdString(path));
  EXPECT_EQ(window->edt_Result->text(), QString::fromUtf8(c.checksum));
  EXPECT_EQ(Status(), QStringLiteral("校验 数据.txt:校验码已生成！"));
  EXPECT_EQ(desktop.ClipboardTexts,
            c.copy ? QStringList{QString::fromUtf8(c.checksum)} : QStringList{});
  EXPECT_TRUE(desktop.Messages.empty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, FileChecksumTest,
                         ::testing::Values(FileCase{"abc", true, kAbcChecksum},
                                           FileCase{"abc", false, kAbcChecksum},
                                           FileCase{"", true, kEmptyChecksum}));

TEST_F(ChecksumPanelTest, AMissingFileOrAFolderShowsTheErrorAndNoChecksum) {
  WriteFile(dir / "good", "abc");
  CheckFile(dir / "good");
  ASSERT_EQ(desktop.ClipboardTexts.size(), 1);

  for (const std::string& unreadable : {dir / "missing", dir.Path()}) {
    SCOPED_TRACE(unreadable);
    desktop.Messages.clear();
    CheckFile(unreadable);

    ASSERT_EQ(desktop.Messages.size(), 1u);
    EXPECT_EQ(desktop.Messages[0].Icon, MessageIcon::kError);
    EXPECT_TRUE(desktop.Messages[0].Text.contains(QString::fromStdString(unreadable)));
    EXPECT_EQ(window->edt_path->text(), QString::fromStdString(unreadable));
    EXPECT_TRUE(window->edt_Result->text().isEmpty());
    EXPECT_TRUE(Status().isEmpty());
    EXPECT_EQ(desktop.ClipboardTexts.size(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
}

TEST_F(ChecksumPanelTest, AReadErrorMidwayShowsTheErrorAndNeitherChecksumNorProgress) {
  const std::string path = dir / "big";
  WriteFile(path, RandomBytes(9 << 20, 4));
  // Past the first 4 MiB step, whose progress the status line showed.
  const ScopedFileFault fault(FileOperation::kRead, FaultTarget::Exactly(path), 20);

  CheckFile(path);

  EXPECT_TRUE(fault.Struck());
  ASSERT_EQ(desktop.Messages.size(), 1u);
  EXPECT_EQ(desktop.Messages[0].Icon, MessageIcon::kError);
  EXPECT_TRUE(desktop.Messages[0].Text.contains(QString::fromStdString(path)));
  EXPECT_TRUE(window->edt_Result->text().isEmpty());
  EXPECT_TRUE(Status().isEmpty());
  EXPECT_TRUE(desktop.ClipboardTexts.isEmpty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ChecksumPanelTest, TheChecksumIsShownUnselectedWhileTheBoxHasNoFocus) {
  WriteFile(dir / "file", "abc");
  CheckFile(dir / "file");
  ASSERT_TRUE(window->edt_Result->hasSelectedText());
  EXPECT_EQ(desktop.ClipboardTexts, QStringList{QString::fromUtf8(kAbcChecksum)});
  EXPECT_EQ(SelectionPixels(window->edt_Result), 0);

  QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
  QApplication::sendEvent(window->edt_Result, &focusIn);
  EXPECT_GT(SelectionPixels(window->edt_Result), 100);

  // Another window taking the focus keeps the selection; it is hidden again.
  QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(window->edt_Result, &focusOut);
  EXPECT_EQ(window->edt_Result->selectedText(), QString::fromUtf8(kAbcChecksum));
  EXPECT_EQ(SelectionPixels(window->edt_Result), 0);
}

// Calls `onPaint` each time `widget` is painted.
class PaintHook : public QObject {
 public:
  PaintHook(QWidget* widget, std::function<void()> onPaint) : onPaint_(std::move(onPaint)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) onPaint_();
    return false;
  }

 private:
  std::function<void()> onPaint_;
};

TEST_F(ChecksumPanelTest, ALongChecksumRepaintsTheWindowWithItsProgress) {
  const std::string content = RandomBytes(kThreeStepsAndAByte, 3);
  WriteFile(dir / "big", content);
  auto* panel = window->StatusBar1->findChild<QLabel*>(QStringLiteral("StatusPanel1"));
  ASSERT_NE(panel, nullptr);
  QStringList painted;
  bool busyCursor = false;
  const PaintHook hook(panel, [&] {
    if (painted.isEmpty()) {
      busyCursor = QApplication::overrideCursor() != nullptr &&
                   QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    }
    if (painted.isEmpty() || painted.back() != panel->text()) painted << panel->text();
  });
  QCoreApplication::processEvents();
  painted.clear();

  CheckFile(dir / "big");
  QCoreApplication::processEvents();

  EXPECT_EQ(painted,
            (QStringList{QStringLiteral("big:已校验33%"), QStringLiteral("big:已校验66%"),
                         QStringLiteral("big:已校验99%"), QStringLiteral("big:校验码已生成！")}));
  EXPECT_TRUE(busyCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(window->edt_Result->text(), GroupedChecksumOf(content));
}

TEST_F(ChecksumPanelTest, InputDuringALongChecksumWaitsForItsEndAndComesInOrder) {
  const std::string content = RandomBytes(kThreeStepsAndAByte, 5);
  WriteFile(dir / "big", content);
  WriteFile(dir / "small", "abc");
  bool heldWhileDigesting = false;
  AtFirstPump([&] {
    // Typed, committed by an input method, "加密", then "选择文件并校验" once more.
    QTest::keyClicks(window->edt_OldPwd, QStringLiteral("abc"));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("中"));
    QCoreApplication::sendEvent(window->edt_OldPwd, &commit);
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    desktop.SetNextOpenFileName(QString::fromStdString(dir / "small"));
    QTest::mouseClick(window->btn_Check, Qt::LeftButton);
    heldWhileDigesting = window->RunActive() && window->edt_OldPwd->text().isEmpty() &&
                         window->edt_NewPwd->text().isEmpty() && desktop.OpenRequests.size() == 1;
  });

  CheckFile(dir / "big");

  EXPECT_TRUE(heldWhileDigesting);
  EXPECT_EQ(window->edt_Result->text(), GroupedChecksumOf(content));
  EXPECT_EQ(Status(), QStringLiteral("big:校验码已生成！"));
  EXPECT_TRUE(window->edt_NewPwd->text().isEmpty());
  EXPECT_EQ(desktop.OpenRequests.size(), 1u);

  QCoreApplication::processEvents();
  EXPECT_EQ(window->edt_OldPwd->text(), QStringLiteral("abc中"));
  // As the system's code page has it.
  const QByteArray typed = QStringLiteral("abc中").toLocal8Bit();
  EXPECT_EQ(
      window->edt_NewPwd->text(),
      QString::fromStdString(Md5HexOfText(std::string_view(typed.constData(), typed.size()))));
  EXPECT_EQ(desktop.OpenRequests.size(), 2u);
  EXPECT_EQ(window->edt_Result->text(), QString::fromUtf8(kAbcChecksum));
  EXPECT_EQ(Status(), QStringLiteral("small:校验码已生成！"));
}

TEST_F(ChecksumPanelTest, InputKeptDuringAChecksumIsDroppedWhereAModalBoxBlocksItsWindow) {
  WriteFile(dir / "big", RandomBytes(kThreeStepsAndAByte, 9));
  window->edt_OldPwd->setText(QStringLiteral("abc"));
  // As the error box of a file that could not be read to its end.
  QDialog box(window.get());
  box.setWindowModality(Qt::ApplicationModal);
  AtFirstPump([&] {
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    box.show();
  });

  CheckFile(dir / "big");
  QCoreApplication::processEvents();
  box.hide();
  QCoreApplication::processEvents();

  EXPECT_TRUE(window->edt_NewPwd->text().isEmpty());
}

class CloseDuringAChecksumTest : public ChecksumPanelTest,
                                 public ::testing::WithParamInterface<bool> {};

TEST_P(CloseDuringAChecksumTest, TheWindowClosesOnceTheChecksumIsShown) {
  const bool exitButton = GetParam();
  const std::string content = RandomBytes(kThreeStepsAndAByte, 7);
  WriteFile(dir / "big", content);
  AtFirstPump([&] {
    if (exitButton) {
      QTest::mouseClick(window->SpeedButton4, Qt::LeftButton);
    } else {
      window->close();  // as the close box asks
    }
  });

  CheckFile(dir / "big");

  EXPECT_FALSE(window->isHidden());
  EXPECT_EQ(window->edt_Result->text(), GroupedChecksumOf(content));
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->isHidden(); }));
}

INSTANTIATE_TEST_SUITE_P(ExitButtonOrCloseBox, CloseDuringAChecksumTest, ::testing::Bool());

TEST_F(ChecksumPanelTest, OnlyRegularFilesAreDigestedAndNothingWaitsOnAFifoOrADevice) {
#ifdef _WIN32
  // No FIFOs there; NUL is the device that every Windows has.
  const std::vector<std::string> paths{"NUL"};
#else
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::vector<std::string> paths{fifo, "/dev/zero"};
#endif
  for (const std::string& path : paths) {
    for (const bool dropped : {false, true}) {
      SCOPED_TRACE(path + (dropped ? " dropped" : " chosen"));
      desktop.Messages.clear();
      window->edt_Result->setText(QStringLiteral("an older checksum"));

      if (dropped) {
        window->PathEditWndProc({path});
      } else {
        CheckFile(path);
      }

      ASSERT_EQ(desktop.Messages.size(), 1u);
      EXPECT_EQ(desktop.Messages[0].Text, QStringLiteral("待校验文件不存在或不是普通文件：\n") +
                                              QString::fromStdString(path));
      EXPECT_EQ(desktop.Messages[0].Caption, QStringLiteral("错误提示"));
      EXPECT_EQ(window->edt_path->text(), QString::fromStdString(path));
      EXPECT_TRUE(window->edt_Result->text().isEmpty());
      EXPECT_TRUE(Status().isEmpty());
    }
  }
  EXPECT_TRUE(desktop.ClipboardTexts.isEmpty());
}

TEST_F(ChecksumPanelTest, AChosenNameQtCouldNotCarryIsRefusedAsUnusable) {
  SKIP_WHERE_NAMES_ARE_UTF16();
  // What Qt makes of a name that is not UTF-8: its bytes no longer name the file.
  const QString name = QString::fromStdString(dir / "\xB7\xD6.txt");
  ASSERT_TRUE(name.contains(QChar::ReplacementCharacter));

  desktop.SetNextOpenFileName(name);
  QTest::mouseClick(window->btn_Check, Qt::LeftButton);

  ASSERT_EQ(desktop.Messages.size(), 1u);
  EXPECT_EQ(desktop.Messages[0].Text,
            QStringLiteral("文件名含有无法识别的字符，不能使用：\n") + name);
  EXPECT_EQ(window->edt_path->text(), name);
  EXPECT_TRUE(window->edt_Result->text().isEmpty());
}

TEST_F(ChecksumPanelTest, AChosenNameInTheChineseCodePageReadsDecodedAndItsFileIsChecked) {
  SKIP_WHERE_NAMES_ARE_UTF16();
  // "测试.txt" as a Chinese Windows writes it; the dialog hands it over as Qt shows it, with
  // U+FFFD for each byte.
  const std::string path = dir / "\xB2\xE2\xCA\xD4.txt";
  WriteFile(path, "abc");

  CheckFile(path);

  EXPECT_EQ(window->edt_path->text(), QString::fromStdString(dir.Path()) + "/测试.txt");
  EXPECT_EQ(window->edt_Result->text(), QString::fromUtf8(kAbcChecksum));
  EXPECT_EQ(Status(), QStringLiteral("测试.txt:校验码已生成！"));
  EXPECT_TRUE(desktop.Messages.empty());
}

class EnterKeyTest : public ChecksumPanelTest,
                     public ::testing::WithParamInterface<std::pair<Qt::Key, size_t>> {};

TEST_P(EnterKeyTest, EnterOnTheButtonChecksOnce) {
  const auto [key, checks] = GetParam();
  WriteFile(dir / "file", "abc");
  desktop.SetNextOpenFileName(QString::fromStdString(dir / "file"));
  window->btn_Check->setFocus();

  QTest::keyClick(window->btn_Check, key);

  EXPECT_EQ(desktop.OpenRequests.size(), checks);
  EXPECT_EQ(window->edt_Result->text(), checks > 0 ? QString::fromUtf8(kAbcChecksum) : QString());
}

INSTANTIATE_TEST_SUITE_P(Keys, EnterKeyTest,
                         ::testing::Values(std::pair{Qt::Key_Return, size_t{1}},
                                           std::pair{Qt::Key_Enter, size_t{1}},
                                           std::pair{Qt::Key_A, size_t{0}}));

TEST_F(ChecksumPanelTest, TheTextDigestIsTheFileChecksumOfTheSameBytes) {
  // Untrimmed, and with characters outside ASCII, which the system's encoding turns into bytes.
  for (const QString& text : {QString(), QStringLiteral("abc"), QStringLiteral(" 前后 有空格 "),
                              QStringLiteral("MD5字符串加密\t")}) {
    SCOPED_TRACE(text.toStdString());
    window->edt_OldPwd->setText(text);
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
    const QByteArray bytes = text.toLocal8Bit();
    WriteFile(dir / "same bytes", std::string_view(bytes.constData(), bytes.size()));
    CheckFile(dir / "same bytes");

    EXPECT_EQ(window->edt_NewPwd->text(),
              window->edt_Result->text().remove(QLatin1Char('-')).toLower());
  }
}

TEST_F(ChecksumPanelTest, CopyPutsTheTextDigestOnTheClipboard) {
  window->edt_OldPwd->setText(QStringLiteral("abc"));
  QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
  EXPECT_TRUE(desktop.ClipboardTexts.isEmpty());

  QTest::mouseClick(window->BitBtn4, Qt::LeftButton);

  EXPECT_EQ(desktop.ClipboardTexts,
            QStringList{QStringLiteral("900150983cd24fb0d6963f7d28e17f72")});
  EXPECT_EQ(SelectionPixels(window->edt_NewPwd), 0) << "the copied digest stays readable";
}

TEST_F(ChecksumPanelTest, CopyingAnEmptyDigestLeavesTheClipboardAsItWas) {
  window->edt_OldPwd->setText(QStringLiteral("abc"));
  QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
  QTest::mouseClick(window->BitBtn4, Qt::LeftButton);
  ASSERT_EQ(desktop.ClipboardTexts.size(), 1);

  window->edt_NewPwd->clear();
  QTest::mouseClick(window->BitBtn4, Qt::LeftButton);

  EXPECT_EQ(desktop.ClipboardTexts,
            QStringList{QStringLiteral("900150983cd24fb0d6963f7d28e17f72")});
}

TEST_F(ChecksumPanelTest, ALongTextIsDigestedWhole) {
  // Past the 32,767 characters a line edit keeps by default; md5sum's digest of these bytes.
  const QString text = QStringLiteral("0123456789").repeated(4000);
  window->edt_OldPwd->setText(text);
  QTest::mouseClick(window->BitBtn3, Qt::LeftButton);

  EXPECT_EQ(window->edt_OldPwd->text().size(), 40000);
  EXPECT_EQ(window->edt_NewPwd->text(), QStringLiteral("faa73f41a9fe5ea11bff179c5edcb864"));
}

TEST_F(ChecksumPanelTest, MaskingShowsHashesAndKeepsTheDigest) {
  window->edt_OldPwd->setText(QStringLiteral("pass 密码"));
  QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
  const QString digest = window->edt_NewPwd->text();

  QTest::mouseClick(window->CheckBox1, Qt::LeftButton);
  ASSERT_TRUE(window->CheckBox1->isChecked());
  EXPECT_EQ(window->edt_OldPwd->displayText(), QStringLiteral("#######"));
  QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
  EXPECT_EQ(window->edt_NewPwd->text(), digest);

  QTest::mouseClick(window->CheckBox1, Qt::LeftButton);
  EXPECT_EQ(window->edt_OldPwd->displayText(), QStringLiteral("pass 密码"));
  QTest::mouseClick(window->BitBtn3, Qt::LeftButton);
  EXPECT_EQ(window->edt_NewPwd->text(), digest);
}

}  // namespace
}  // namespace parvenel::test_support

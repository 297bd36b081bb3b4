#include <QAbstractScrollArea>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <memory>
#include <ostream>
#include <vector>

#include "handed_paths.h"
#include "platform/files.h"
#include "platform/new_directory.h"
#include "platform/path_text.h"
#include "temp_dir.h"
#include "window_test.h"

namespace parvenel::test_support {
namespace {

constexpr char kAbcChecksum[] = "90015098-3CD24FB0-D6963F7D-28E17F72";
constexpr Qt::DropActions kFileManagerActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// A dropped path as its box shows it: with the system's separators.
QString Shown(const std::string& path) {
  return QDir::toNativeSeparators(QString::fromStdString(path));
}

// What a file manager offers when files are dragged: their addresses, also as text.
std::unique_ptr<QMimeData> FileDrag(const std::vector<std::string>& paths) {
  auto data = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const std::string& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
  data->setUrls(urls);
  data->setText(data->text());
  return data;
}

// The same for paths given as bytes, which need not be UTF-8: their addresses percent-encoded,
// as file managers send them.
std::unique_ptr<QMimeData> FileDragOfBytes(const std::string& path) {
  auto data = std::make_unique<QMimeData>();
  const QByteArray encoded = QByteArray::fromStdString(path).toPercentEncoding("/");
  data->setUrls({QUrl(QStringLiteral("file://") + QString::fromLatin1(encoded))});
  return data;
}

std::unique_ptr<QMimeData> TextDrag(const QString& text) {
  auto data = std::make_unique<QMimeData>();
  data->setText(text);
  return data;
}

// A drag from another program over `target`, then the drop, as Qt delivers them: to the nearest
// widget from `target` up that accepts drops, and the drop only if that widget took the drag.
// True when the drop was taken.
bool DragAndDrop(QWidget* target, const QMimeData& data) {
  while (target != nullptr && !target->acceptDrops()) target = target->parentWidget();
  if (target == nullptr || !target->isVisible()) return false;
  const QPoint centre = target->rect().center();
  QDragEnterEvent enter(centre, kFileManagerActions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(centre, kFileManagerActions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  if (!enter.isAccepted() || !move.isAccepted()) return false;
  QDropEvent drop(centre, kFileManagerActions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

// A drag from another program offering only `actions`, delivered as the desktop delivers it: to
// the window, which hands it to the widget under the pointer at `target`'s centre. The action the
// window answers to the drop, IgnoreAction when it refused the drag or the drop.
Qt::DropAction DragOntoWindow(QWidget* target, const QMimeData& data, Qt::DropActions actions) {
  QWindow* window = target->window()->windowHandle();
  const QPointF at = target->mapTo(target->window(), target->rect().center());
  QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &enter);
  QDragMoveEvent move(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &move);
  if (!enter.isAccepted() || !move.isAccepted()) return Qt::IgnoreAction;
  EXPECT_EQ(move.dropAction(), Qt::CopyAction);
  QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &drop);
  return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

// The focus moving on to another control, without depending on the window being the active one.
void Leave(QWidget* widget) {
  QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(widget, &leave);
}

class DroppedFilesTest : public WindowTest {
 protected:
  QString Status() const { return window->StatusBar1->PanelText(1); }

  // Splits the file that `drag` drops onto the source box into a new folder: the first piece's
  // bytes, or what went wrong in brackets.
  std::string SplitOfDroppedSource(const QMimeData& drag) {
    TempDir destination;
    window->btn_DivideClick();
    window->edt_des->setText(QString::fromStdString(destination.Path()));
    if (!DragAndDrop(window->edt_src, drag)) return "(the drop was refused)";
    desktop.Messages.clear();
    QTest::mouseClick(window->btn_Start, Qt::LeftButton);
    if (desktop.Messages.size() != 1 ||
        desktop.Messages[0].Text != QStringLiteral("文件分割成功")) {
      return "(no success box)";
    }
    const std::vector<std::string> results = SortedNames(destination.Path());
    if (results.size() != 1) return "(not one result folder)";
    return ReadFile(destination / results[0] + "/Part01");
  }

  TempDir dir;
};

TEST_F(DroppedFilesTest, ThePathBoxChecksTheFirstOfThreeFiles) {
  WriteFile(dir / "first.txt", "abc");
  WriteFile(dir / "second.txt", "second");
  WriteFile(dir / "third.txt", "third");
  window->SpeedButton3Click();
  window->edt_path->setText(QStringLiteral("typed"));
  window->edt_Result->setText(QStringLiteral("an older checksum"));
  window->StatusBar1->SetPanelText(1, QStringLiteral("older status"));

  ASSERT_TRUE(DragAndDrop(window->edt_path,
                          *FileDrag({dir / "first.txt", dir / "second.txt", dir / "third.txt"})));

  EXPECT_EQ(window->edt_path->text(), Shown(dir / "first.txt"));
  EXPECT_EQ(window->edt_Result->text(), QString::fromUtf8(kAbcChecksum));
  EXPECT_EQ(Status(), QStringLiteral("first.txt:校验码已生成！"));
  EXPECT_EQ(desktop.ClipboardTexts, QStringList{QString::fromUtf8(kAbcChecksum)});
  EXPECT_TRUE(desktop.Messages.empty());
}

TEST_F(DroppedFilesTest, EveryDragOfFilesIsTakenAsACopyAlsoWhenOnlyAMoveIsOffered) {
  WriteFile(dir / "file", "abc");
  window->SpeedButton3Click();
  for (const Qt::DropActions offer :
       {kFileManagerActions, Qt::DropActions(Qt::MoveAction), Qt::DropActions(Qt::LinkAction)}) {
    SCOPED_TRACE(offer.toInt());
    window->edt_Result->setText(QStringLiteral("an older checksum"));

    EXPECT_EQ(DragOntoWindow(window->edt_path, *FileDrag({dir / "file"}), offer), Qt::CopyAction);

    EXPECT_EQ(window->edt_path->text(), Shown(dir / "file"));
    EXPECT_EQ(window->edt_Result->text(), QString::fromUtf8(kAbcChecksum));
    EXPECT_EQ(Status(), QStringLiteral("file:校验码已生成！"));
  }
  EXPECT_TRUE(desktop.Messages.empty());
}

TEST_F(DroppedFilesTest, ANameOutsideAnyOneCodePageReachesTheChecksumAndTheSplit) {
  // Chinese, Greek, Cyrillic and a character beyond 16 bits: no ANSI code page holds them all.
  const std::string path = dir / "分割-Ωж-😀.txt";
  WriteFile(path, "abc");
  window->SpeedButton3Click();

  ASSERT_TRUE(DragAndDrop(window->edt_path, *FileDrag({path})));
  EXPECT_EQ(window->edt_path->text(), Shown(path));
  EXPECT_EQ(window->edt_Result->text(), QString::fromUtf8(kAbcChecksum));
  EXPECT_EQ(Status(), QStringLiteral("分割-Ωж-😀.txt:校验码已生成！"));

  EXPECT_EQ(SplitOfDroppedSource(*FileDrag({path})), "abc");
}

TEST_F(DroppedFilesTest, ANameInTheChineseCodePageReadsDecodedAndReachesTheRunsByteForByte) {
  SKIP_WHERE_NAMES_ARE_UTF16();
  // "分割.txt" in the Chinese Windows code page, as archives from Windows unpack it.
  const std::string path = dir / "\xB7\xD6\xB8\xEE.txt";
  const QString shown = QString::fromStdString(dir.Path()) + "/分割.txt";
  WriteFile(path, "abc");
  window->SpeedButton3Click();

  ASSERT_TRUE(DragAndDrop(window->edt_path, *FileDragOfBytes(path)));
  EXPECT_EQ(window->edt_path->text(), shown);
  EXPECT_EQ(window->edt_Result->text(), QString::fromUtf8(kAbcChecksum));
  EXPECT_EQ(Status(), QStringLiteral("分割.txt:校验码已生成！"));
  EXPECT_TRUE(desktop.Messages.empty());

  EXPECT_EQ(SplitOfDroppedSource(*FileDragOfBytes(path)), "abc");
  EXPECT_EQ(window->edt_src->text(), shown);
  Leave(window->edt_src);
  EXPECT_EQ(window->Lab_SizeInfo->text(), QStringLiteral("当前待分割文件大小为:3字节"));

  // Once edited, the box names what it shows, in UTF-8: another file, which does not exist.
  QTest::keyClick(window->edt_src, Qt::Key_End);
  QTest::keyClick(window->edt_src, Qt::Key_Backspace);
  Leave(window->edt_src);
  EXPECT_EQ(window->Lab_SizeInfo->text(), QStringLiteral("待分割文件不存在"));
}

TEST_F(DroppedFilesTest, FilesDroppedDuringALongChecksumAreTakenAndCheckedAfterIt) {
  // Three whole 4 MiB steps of the digest and one byte.
  WriteFile(dir / "big", RandomBytes((12 << 20) + 1, 11));
  WriteFile(dir / "small", "abc");
  window->SpeedButton3Click();
  bool fileTaken = false;
  bool textRefused = false;
  bool heldWhileDigesting = false;
  AtFirstPump([&] {
    fileTaken = DragAndDrop(window->edt_path, *FileDrag({dir / "small"}));
    textRefused = !DragAndDrop(window->edt_path, *TextDrag(QStringLiteral("typed")));
    heldWhileDigesting = window->RunActive() && window->edt_path->text() == Shown(dir / "big");
  });

  ASSERT_TRUE(DragAndDrop(window->edt_path, *FileDrag({dir / "big"})));

  EXPECT_TRUE(fileTaken);
  EXPECT_TRUE(textRefused);
  EXPECT_TRUE(heldWhileDigesting);
  EXPECT_EQ(Status(), QStringLiteral("big:校验码已生成！"));
  QCoreApplication::processEvents();
  EXPECT_EQ(window->edt_path->text(), Shown(dir / "small"));
  EXPECT_EQ(window->edt_Result->text(), QString::fromUtf8(kAbcChecksum));
  EXPECT_EQ(Status(), QStringLiteral("small:校验码已生成！"));
}

TEST_F(DroppedFilesTest, WithoutCopyTheClipboardIsLeftAloneAlsoForTheSameFileTwice) {
  WriteFile(dir / "file", "abc");
  window->SpeedButton3Click();
  window->CB_Copy->setChecked(false);

  for (int drop = 0; drop < 2; ++drop) {
    ASSERT_TRUE(DragAndDrop(window->edt_path, *FileDrag({dir / "file"})));
    EXPECT_EQ(window->edt_Result->text(), QString::fromUtf8(kAbcChecksum));
  }
  EXPECT_TRUE(desktop.ClipboardTexts.isEmpty());
}

TEST_F(DroppedFilesTest, ALongPathArrivesWholeAndReachesTheSystemInItsLongForm) {
  // Made with the platform's calls, which take such a path on every system (Wine takes any).
  std::string folder = dir.Path();
  for (char name : {'a', 'b', 'c'}) {
    folder += '/' + std::string(120, name);
    ASSERT_TRUE(CreateNewDirectory(folder));
  }
  const std::string path = folder + "/file";
  File file = File::CreateNew(path);
  file.Write("abc", 3);
  file.Close();
  window->SpeedButton3Click();
  HandedPaths handedPaths;

  ASSERT_TRUE(DragAndDrop(window->edt_path, *FileDrag({path})));

  EXPECT_GT(path.size(), 360u);
  EXPECT_EQ(window->edt_path->text(), Shown(path));
  EXPECT_EQ(window->edt_Result->text(), QString::fromUtf8(kAbcChecksum));
  // Only Windows converts paths for its calls, and beyond 260 characters it must.
  const std::vector<std::string> handed = handedPaths.Paths();
  if (kPathSeparator == '\\') {
    EXPECT_FALSE(handed.empty());
  }
  for (const std::string& systemPath : handed) {
    EXPECT_TRUE(systemPath.starts_with("\\\\?\\")) << systemPath;
  }
}

TEST_F(DroppedFilesTest, AFolderOrAMissingFileShowsTheErrorAndNoChecksum) {
  WriteFile(dir / "good", "abc");
  window->SpeedButton3Click();
  ASSERT_TRUE(DragAndDrop(window->edt_path, *FileDrag({dir / "good"})));
  ASSERT_EQ(desktop.ClipboardTexts.size(), 1);

  for (const std::string& unreadable : {dir.Path(), dir / "missing"}) {
    SCOPED_TRACE(unreadable);
    desktop.Messages.clear();

    DragAndDrop(window->edt_path, *FileDrag({unreadable}));

    ASSERT_EQ(desktop.Messages.size(), 1u);
    EXPECT_EQ(desktop.Messages[0].Icon, MessageIcon::kError);
    EXPECT_TRUE(desktop.Messages[0].Text.contains(Shown(unreadable)));
    EXPECT_EQ(window->edt_path->text(), Shown(unreadable));
    EXPECT_TRUE(window->edt_Result->text().isEmpty());
    EXPECT_TRUE(Status().isEmpty());
    EXPECT_EQ(desktop.ClipboardTexts.size(), 1);
  }
}

TEST_F(DroppedFilesTest, TheSourceBoxTakesTheFirstFileAndTheSizeLineWaitsForTheFocus) {
  WriteFile(dir / "first", "abc");
  WriteFile(dir / "second", "second");
  window->edt_src->setText(QString::fromStdString(dir / "missing"));
  Leave(window->edt_src);
  ASSERT_EQ(window->Lab_SizeInfo->text(), QStringLiteral("待分割文件不存在"));
  window->StatusBar1->SetPanelText(1, QStringLiteral("older status"));

  ASSERT_TRUE(DragAndDrop(window->edt_src, *FileDrag({dir / "first", dir / "second"})));

  EXPECT_EQ(window->edt_src->text(), Shown(dir / "first"));
  EXPECT_TRUE(Status().isEmpty());
  EXPECT_EQ(window->Lab_SizeInfo->text(), QStringLiteral("待分割文件不存在"));
  EXPECT_TRUE(window->edt_path->text().isEmpty());
  EXPECT_TRUE(window->edt_Result->text().isEmpty());

  Leave(window->edt_src);
  EXPECT_EQ(window->Lab_SizeInfo->text(), QStringLiteral("当前待分割文件大小为:3字节"));
}

TEST_F(DroppedFilesTest, AFolderDroppedAsTheSourceIsNoFileToSplit) {
  TempDir destination;
  window->edt_des->setText(QString::fromStdString(destination.Path()));

  ASSERT_TRUE(DragAndDrop(window->edt_src, *FileDrag({dir.Path()})));
  EXPECT_EQ(window->edt_src->text(), Shown(dir.Path()));
  QTest::mouseClick(window->btn_Start, Qt::LeftButton);

  ASSERT_EQ(desktop.Messages.size(), 1u);
  EXPECT_EQ(desktop.Messages[0].Text, QStringLiteral("待分割文件不存在"));
  EXPECT_TRUE(ListDirectory(destination.Path()).empty());
}

struct DropBox {
  const char* name;
  void (ui::TFrm_Main::*showPanel)();
};

void PrintTo(const DropBox& box, std::ostream* os) { *os << box.name; }

class DropBoxTest : public DroppedFilesTest, public ::testing::WithParamInterface<DropBox> {};

TEST_P(DropBoxTest, TypingAndTextDropsReachTheBoxAsBefore) {
  (window.get()->*GetParam().showPanel)();
  auto* box = window->findChild<QLineEdit*>(QString::fromUtf8(GetParam().name));
  ASSERT_NE(box, nullptr);

  QTest::keyClicks(box, QStringLiteral("typed"));
  ASSERT_TRUE(DragAndDrop(box, *TextDrag(QStringLiteral("dropped"))));

  EXPECT_TRUE(box->text().contains(QStringLiteral("typed")));
  EXPECT_TRUE(box->text().contains(QStringLiteral("dropped")));
  EXPECT_TRUE(window->edt_Result->text().isEmpty());
  EXPECT_TRUE(desktop.Messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Boxes, DropBoxTest,
                         ::testing::Values(DropBox{"edt_path", &ui::TFrm_Main::SpeedButton3Click},
                                           DropBox{"edt_src", &ui::TFrm_Main::btn_DivideClick}));

QString TextOf(const QWidget* widget) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
  if (const auto* memo = qobject_cast<const QPlainTextEdit*>(widget)) return memo->toPlainText();
  return QString();
}

TEST_F(DroppedFilesTest, OtherControlsTakeNoFileDrop) {
  WriteFile(dir / "file", "abc");
  window->edt_OldPwd->setText(QStringLiteral("text"));
  window->edt_NewPwd->setText(QStringLiteral("digest"));
  window->edt_Result->setText(QStringLiteral("checksum"));
  const struct {
    void (ui::TFrm_Main::*showPanel)();
    std::vector<const char*> names;
  } panels[] = {
      {&ui::TFrm_Main::SpeedButton3Click,
       {"edt_OldPwd", "edt_NewPwd", "edt_Result", "Memo1", "btn_Check", "Label6", "Image2",
        "CB_Copy", "GroupBox2"}},
      {&ui::TFrm_Main::btn_DivideClick, {"edt_des", "Lab_SizeInfo", "GroupBox1"}},
      {&ui::TFrm_Main::SpeedButton2Click, {"edt_TogDir", "ListBox1"}},
      {&ui::TFrm_Main::SpeedButton5Click, {"RichEdit1"}},
  };

  for (const auto& panel : panels) {
    (window.get()->*panel.showPanel)();
    for (const char* name : panel.names) {
      SCOPED_TRACE(name);
      auto* control = window->findChild<QWidget*>(QString::fromUtf8(name));
      ASSERT_NE(control, nullptr);
      const QString before = TextOf(control);

      // A scroll area's drags arrive at its viewport.
      auto* area = qobject_cast<QAbstractScrollArea*>(control);
      EXPECT_FALSE(
          DragAndDrop(area != nullptr ? area->viewport() : control, *FileDrag({dir / "file"})));

      EXPECT_EQ(TextOf(control), before);
    }
  }
  EXPECT_TRUE(window->edt_path->text().isEmpty());
  EXPECT_EQ(window->edt_Result->text(), QStringLiteral("checksum"));
  EXPECT_TRUE(window->StatusBar1->PanelText(1).isEmpty());
  EXPECT_TRUE(desktop.ClipboardTexts.isEmpty());
  EXPECT_TRUE(desktop.Messages.empty());
}

}  // namespace
}  // namespace parvenel::test_support

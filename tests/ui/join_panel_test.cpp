#ifdef _WIN32
#include <windows.h>
#endif

#include <QFocusEvent>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/files.h"
#include "recording_run_host.h"
#include "split/split_start.h"
#include "temp_dir.h"
#include "window_test.h"

namespace parvenel::test_support {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QStringList Items(const QListWidget& list) {
  QStringList items;
  for (int row = 0; row < list.count(); ++row) items << list.item(row)->text();
  return items;
}

int SelectedRow(const QListWidget& list) {
  const QList<QListWidgetItem*> selected = list.selectedItems();
  return selected.isEmpty() ? -1 : list.row(selected.first());
}

void ClickRow(QListWidget& list, int row) {
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                    list.visualItemRect(list.item(row)).center());
}

// A file that listings leave out, hidden as the system hides names.
void WriteHiddenFile(const std::string& path) {
  WriteFile(path, "x");
#ifdef _WIN32
  // A leading dot hides nothing there.
  ::SetFileAttributesW(reinterpret_cast<LPCWSTR>(QString::fromStdString(path).utf16()),
                       FILE_ATTRIBUTE_HIDDEN);
#endif
}

// The folder's visible files in the order the file system returns them.
// The folder's names in the order the file system keeps them: on ext4, hash order.
QStringList DirectoryOrder(const std::string& folder) {
  QStringList names;
  for (const DirectoryEntry& entry : ListDirectory(folder)) {
    if (entry.Kind == EntryKind::kFile && !entry.Hidden) names << Q(entry.Name);
  }
  return names;
}

void SendFocusOut(QWidget& widget, Qt::FocusReason reason) {
  QFocusEvent leave(QEvent::FocusOut, reason);
  QCoreApplication::sendEvent(&widget, &leave);
}

class JoinPanelTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    QTest::mouseClick(window->SpeedButton2, Qt::LeftButton);
  }

  // Files written in an order that is neither sorted nor reversed, plus ones never listed.
  void WritePieces() {
    for (const char* name : {"Part03", "part01", "Part05", "PART02", "Part04"}) {
      WriteFile(folder / name, name);
    }
    WriteHiddenFile(folder / ".hidden");
    CreateDirectories(folder / "sub");
  }

  void PickFolder(const std::string& path) {
    desktop.SetNextFolder(Q(path));
    QTest::mouseClick(window->BitBtn6, Qt::LeftButton);
  }

  void TypeFolderAndPressEnter(const std::string& text) {
    window->edt_TogDir->clear();
    QTest::keyClicks(window->edt_TogDir, Q(text));
    QTest::keyClick(window->edt_TogDir, Qt::Key_Return);
  }

  // Joins the listed files into `output` through "合成" and the save dialog.
  void Join(const std::string& output) {
    desktop.SetNextSaveFileName(Q(output));
    QTest::mouseClick(window->btn_StartTog, Qt::LeftButton);
  }

  TempDir folder;
  TempDir outputs;
};

TEST_F(JoinPanelTest, PickingAFolderListsItsFilesSortedAscending) {
  WritePieces();
  PickFolder(folder.Path());
  EXPECT_EQ(desktop.FolderInstructions, QStringList{"请选择目录"});
  EXPECT_EQ(window->edt_TogDir->text(), Q(folder.Path()));
  EXPECT_EQ(Items(*window->ListBox1),
            (QStringList{"part01", "PART02", "Part03", "Part04", "Part05"}));
  EXPECT_EQ(SelectedRow(*window->ListBox1), -1);
}

TEST_F(JoinPanelTest, EnterListsTheTypedFolderInNameOrder) {
  WritePieces();
  const QStringList nameOrder = {"part01", "PART02", "Part03", "Part04", "Part05"};
#ifdef _WIN32
  GTEST_SKIP() << "NTFS, and Wine, list a folder in name order already";
#endif
  ASSERT_NE(DirectoryOrder(folder.Path()), nameOrder) << "pick other names for this file system";

  window->edt_TogDir->clear();
  QTest::keyClicks(window->edt_TogDir, Q(folder.Path()));
  QTest::keyClick(window->edt_TogDir, Qt::Key_End);
  EXPECT_EQ(window->ListBox1->count(), 0) << "keys other than Enter list nothing";
  QTest::keyClick(window->edt_TogDir, Qt::Key_Return);
  EXPECT_EQ(Items(*window->ListBox1), nameOrder);
  QTest::keyClick(window->edt_TogDir, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(Items(*window->ListBox1), nameOrder);
}

TEST_F(JoinPanelTest, TheTypedFolderTextIsTakenAsItIs) {
  WritePieces();
  TypeFolderAndPressEnter(folder.Path() + "/");
  EXPECT_EQ(Items(*window->ListBox1),
            (QStringList{"part01", "PART02", "Part03", "Part04", "Part05"}));
  TypeFolderAndPressEnter(folder.Path() + " ");
  EXPECT_EQ(Items(*window->ListBox1), QStringList()) << "a trailing space is part of the name";
  TypeFolderAndPressEnter("");
  EXPECT_EQ(Items(*window->ListBox1), QStringList()) << "an empty text never lists the root";
}

TEST_F(JoinPanelTest, CancellingThePickerEmptiesTheBoxAndTheList) {
  WritePieces();
  PickFolder(folder.Path());
  ASSERT_EQ(window->ListBox1->count(), 5);
  QTest::mouseClick(window->BitBtn6, Qt::LeftButton);
  EXPECT_EQ(window->edt_TogDir->text(), QString());
  EXPECT_EQ(window->ListBox1->count(), 0);
}

TEST_F(JoinPanelTest, LeavingTheBoxRereadsTheFolderAndDropsAReorder) {
  WritePieces();
  PickFolder(folder.Path());
  ClickRow(*window->ListBox1, 0);
  QTest::mouseClick(window->BitBtn9, Qt::LeftButton);
  const QStringList reordered = Items(*window->ListBox1);

  // The focus going to another window leaves the control active: nothing is re-read.
  SendFocusOut(*window->edt_TogDir, Qt::ActiveWindowFocusReason);
  EXPECT_EQ(Items(*window->ListBox1), reordered);

  WriteFile(folder / "Part06", "6");
  SendFocusOut(*window->edt_TogDir, Qt::TabFocusReason);
  EXPECT_EQ(Items(*window->ListBox1),
            (QStringList{"part01", "PART02", "Part03", "Part04", "Part05", "Part06"}));
}

struct OrderCase {
  const char* description;
  int clickedRow;  // -1: no row clicked
  std::vector<const char*> buttons;
  QStringList items;
  int selectedRow;
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.description; }

class OrderButtonTest : public JoinPanelTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(OrderButtonTest, ButtonsReorderTheListAndItsSelection) {
  for (const char* name : {"c", "a", "d", "b"}) WriteFile(folder / name, name);
  PickFolder(folder.Path());
  ASSERT_EQ(Items(*window->ListBox1), (QStringList{"a", "b", "c", "d"}));
  if (GetParam().clickedRow >= 0) ClickRow(*window->ListBox1, GetParam().clickedRow);
  for (const char* name : GetParam().buttons) {
    QTest::mouseClick(window->findChild<QPushButton*>(name), Qt::LeftButton);
  }
  EXPECT_EQ(Items(*window->ListBox1), GetParam().items);
  EXPECT_EQ(SelectedRow(*window->ListBox1), GetParam().selectedRow);
}

INSTANTIATE_TEST_SUITE_P(
    JoinPanel, OrderButtonTest,
    ::testing::Values(
        OrderCase{"descending", 1, {"BitBtn7"}, {"d", "c", "b", "a"}, -1},
        OrderCase{
            "ascending after descending", -1, {"BitBtn7", "btn_asc"}, {"a", "b", "c", "d"}, -1},
        OrderCase{"up", 2, {"BitBtn8"}, {"a", "c", "b", "d"}, 1},
        OrderCase{"up twice", 3, {"BitBtn8", "BitBtn8"}, {"a", "d", "b", "c"}, 1},
        OrderCase{"up on the first", 0, {"BitBtn8"}, {"a", "b", "c", "d"}, 0},
        OrderCase{"up without a selection", -1, {"BitBtn8"}, {"a", "b", "c", "d"}, -1},
        OrderCase{"down", 1, {"BitBtn9"}, {"a", "c", "b", "d"}, 2},
        OrderCase{"down on the last", 3, {"BitBtn9"}, {"a", "b", "c", "d"}, 3},
        OrderCase{"delete", 1, {"BitBtn10"}, {"a", "c", "d"}, 1},
        OrderCase{"delete the last", 3, {"BitBtn10"}, {"a", "b", "c"}, -1},
        OrderCase{"delete without a selection", -1, {"BitBtn10"}, {"a", "b", "c", "d"}, -1},
        OrderCase{"clear", 2, {"BitBtn1"}, {}, -1},
        OrderCase{"clear, then every other button",
                  -1,
                  {"BitBtn1", "BitBtn7", "btn_asc", "BitBtn8", "BitBtn9", "BitBtn10"},
                  {},
                  -1}));

TEST_F(JoinPanelTest, JoiningTheSortedPiecesOfASplitRebuildsTheSource) {
  const std::string source = RandomBytes(12 * 1000 + 7, 43);
  WriteFile(outputs / "source.bin", source);
  SplitOptions options;
  options.SourcePath = outputs / "source.bin";
  options.DestinationPath = folder.Path();
  options.UnitText = "Byte";
  options.SizeValue = 1000;
  SplitState split;
  RecordingRunHost splitHost;
  ASSERT_EQ(StartSplit(options, split, splitHost), SplitOutcome::kCompleted);

  PickFolder(split.ResultDir);
  ASSERT_EQ(window->ListBox1->count(), 13);
  EXPECT_EQ(window->ListBox1->item(0)->text(), QStringLiteral("Part01"));
  Join(outputs / "joined.bin");

  EXPECT_EQ(ReadFile(outputs / "joined.bin"), source);
  ASSERT_EQ(desktop.Messages.size(), 1u);
  EXPECT_EQ(desktop.Messages[0].Text, QStringLiteral("文件组合成功"));
  EXPECT_EQ(desktop.Messages[0].Caption, QStringLiteral("提示信息"));
  EXPECT_EQ(desktop.Messages[0].Icon, MessageIcon::kInformation);
  EXPECT_TRUE(window->btn_StartTog->isEnabled());
  EXPECT_TRUE(window->Gauge2->isHidden());
  EXPECT_FALSE(window->RunActive());
}

TEST_F(JoinPanelTest, TheJoinReadsThePiecesFromTheFolderItListed) {
  for (const char* name : {"Part01", "Part02"}) WriteFile(folder / name, name);
  PickFolder(folder.Path());
  TempDir other;
  for (const char* name : {"Part01", "Part02"}) WriteFile(other / name, "other");
  // Text set without leaving the box: the list, and so the join, is still the first folder's.
  window->edt_TogDir->setText(Q(" " + other.Path()));
  Join(outputs / "joined");
  EXPECT_EQ(ReadFile(outputs / "joined"), "Part01Part02");
}

TEST_F(JoinPanelTest, CancellingTheSaveDialogDoesNothing) {
  WritePieces();
  PickFolder(folder.Path());
  QTest::mouseClick(window->btn_StartTog, Qt::LeftButton);
  EXPECT_EQ(desktop.SaveRequests, 1);
  EXPECT_TRUE(desktop.Messages.empty());
  EXPECT_TRUE(ListDirectory(outputs.Path()).empty());
  EXPECT_TRUE(window->btn_StartTog->isEnabled());
}

TEST_F(JoinPanelTest, AnEmptyListAsksForNoOutput) {
  QTest::mouseClick(window->btn_StartTog, Qt::LeftButton);
  EXPECT_EQ(desktop.SaveRequests, 0);
  EXPECT_TRUE(desktop.Messages.empty());
}

TEST_F(JoinPanelTest, NamesQtCouldNotCarryAreRefusedAsUnusable) {
  SKIP_WHERE_NAMES_ARE_UTF16();
  WritePieces();
  // Names that are not UTF-8 as the dialogs hand them over: their bytes are lost on the way.
  const std::string folderName = folder / "\xB7\xD6";
  const std::string outputName = outputs / "\xB7\xD6.bin";
  const QString kUnusable = QStringLiteral("文件名含有无法识别的字符，不能使用：\n");

  PickFolder(folderName);
  ASSERT_EQ(desktop.Messages.size(), 1u);
  EXPECT_EQ(desktop.Messages[0].Text, kUnusable + Q(folderName));
  EXPECT_EQ(window->ListBox1->count(), 0);

  PickFolder(folder.Path());
  desktop.Messages.clear();
  Join(outputName);
  ASSERT_EQ(desktop.Messages.size(), 1u);
  EXPECT_EQ(desktop.Messages[0].Text, kUnusable + Q(outputName));
  EXPECT_TRUE(ListDirectory(outputs.Path()).empty());
  EXPECT_TRUE(window->btn_StartTog->isEnabled());
}

TEST_F(JoinPanelTest, NamesInTheChineseCodePageAreListedDecodedAndJoinedByteForByte) {
  SKIP_WHERE_NAMES_ARE_UTF16();
  // "数据" holding "分1.bin" and "分2.bin" as a Chinese Windows writes them; the picker hands the
  // folder over as Qt shows it, with U+FFFD for each byte.
  const std::string pieces = folder / "\xCA\xFD\xBE\xDD";
  CreateDirectories(pieces);
  WriteFile(pieces +
                "/\xB7\xD6"
                "2.bin",
            "two");
  WriteFile(pieces +
                "/\xB7\xD6"
                "1.bin",
            "one");

  PickFolder(pieces);

  EXPECT_TRUE(desktop.Messages.empty());
  EXPECT_EQ(window->edt_TogDir->text(), Q(folder.Path()) + "/数据");
  EXPECT_EQ(Items(*window->ListBox1), (QStringList{"分1.bin", "分2.bin"}));
  Join(outputs / "joined.bin");
  EXPECT_EQ(ReadFile(outputs / "joined.bin"), "onetwo");
  // Leaving the box lists the folder it shows again, in the file system's order.
  QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
  SendFocusOut(*window->edt_TogDir, Qt::TabFocusReason);
  QStringList relisted = Items(*window->ListBox1);
  relisted.sort();
  EXPECT_EQ(relisted, (QStringList{"分1.bin", "分2.bin"}));
}

TEST_F(JoinPanelTest, EscDuringAJoinStopsItAndKeepsTheOldOutput) {
  for (const char* name : {"p1", "p2", "p3", "p4", "p5"}) WriteFile(folder / name, name);
  PickFolder(folder.Path());
  WriteFile(outputs / "joined.bin", "old");
  bool gaugeShownDuringRun = false;
  AtFirstPump([&] {
    gaugeShownDuringRun = window->Gauge2->isVisible();
    QTest::keyClick(window.get(), Qt::Key_Escape);
  });
  Join(outputs / "joined.bin");

  EXPECT_TRUE(gaugeShownDuringRun);
  ASSERT_EQ(desktop.Messages.size(), 1u);
  EXPECT_EQ(desktop.Messages[0].Text, QStringLiteral("文件组合已停止"));
  EXPECT_EQ(ReadFile(outputs / "joined.bin"), "old");
  EXPECT_EQ(ListDirectory(outputs.Path()).size(), 1u) << "no partial file is left behind";
  EXPECT_TRUE(window->btn_StartTog->isEnabled());
}

TEST_F(JoinPanelTest, EditingTheListDuringAJoinChangesNothingItWrites) {
  for (const char* name : {"a", "b", "c"}) WriteFile(folder / name, name);
  PickFolder(folder.Path());
  AtFirstPump([&] {
    QTest::mouseClick(window->BitBtn7, Qt::LeftButton);
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    window->edt_TogDir->setText(Q(outputs.Path()));
  });
  Join(outputs / "joined.bin");

  EXPECT_EQ(window->ListBox1->count(), 0);
  EXPECT_EQ(ReadFile(outputs / "joined.bin"), "abc");
  ASSERT_EQ(desktop.Messages.size(), 1u);
  EXPECT_EQ(desktop.Messages[0].Text, QStringLiteral("文件组合成功"));
}

TEST_F(JoinPanelTest, AnOutputThatCannotBeCreatedIsShownAsAnError) {
  WritePieces();
  PickFolder(folder.Path());
  Join(outputs.Path() + "/missing/joined.bin");

  ASSERT_EQ(desktop.Messages.size(), 1u);
  EXPECT_TRUE(desktop.Messages[0].Text.contains(QStringLiteral("/missing/")))
      << desktop.Messages[0].Text.toStdString();
  EXPECT_EQ(desktop.Messages[0].Caption, TestApplication().Title());
  EXPECT_EQ(desktop.Messages[0].Icon, MessageIcon::kError);
  EXPECT_TRUE(window->btn_StartTog->isEnabled());
  EXPECT_TRUE(window->Gauge2->isHidden());
  EXPECT_FALSE(window->RunActive());
}

}  // namespace
}  // namespace parvenel::test_support

#include "ui/desktop/file_dialogs.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "window_test.h"

namespace parvenel::test_support {
namespace {

TEST(NameFiltersOf, KeepsDescriptionsThatEndInTheirPatternAndCompletesOthers) {
  EXPECT_EQ(ui::NameFiltersOf(QStringLiteral("文本文件(*.txt)|*.txt|Pieces|Part*|Odd")),
            (QStringList{QStringLiteral("文本文件(*.txt)"), QStringLiteral("Pieces (Part*)")}));
}

bool HasChinese(const QString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

TEST(QtOwnTexts, MessageBoxesSayOkInChinese) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("提示信息"),
                  QStringLiteral("文件分割成功"), QMessageBox::Ok);
  EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
}

TEST(QtOwnTexts, TheOpenSaveAndFolderDialogsAreChinese) {
  for (const QFileDialog::FileMode mode : {QFileDialog::AnyFile, QFileDialog::Directory}) {
    for (const QFileDialog::AcceptMode accept :
         {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
      QFileDialog dialog;
      // The dialog Qt draws itself, which is what the window shows without a desktop's own.
      dialog.setOption(QFileDialog::DontUseNativeDialog);
      dialog.setFileMode(mode);
      dialog.setAcceptMode(accept);
      QStringList texts;
      for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
      for (const QPushButton* button : dialog.findChildren<QPushButton*>()) texts << button->text();
      texts.removeAll(QString());
      ASSERT_GE(texts.size(), 4);
      // The kind of an entry in the dialog's list (on Windows the shell's, in the system's
      // language), and its date.
#ifndef _WIN32
      texts << QFileIconProvider().type(QFileInfo(QDir::tempPath()));
#endif
      texts << QLocale().toString(QDate(2024, 5, 6), QLocale::LongFormat);
      for (const QString& text : texts) EXPECT_TRUE(HasChinese(text)) << text.toStdString();
    }
  }
}

using OpenDialogTest = WindowTest;

TEST_F(OpenDialogTest, OffersAllFilesFirstThenRemembersTheLastConfirmedChoice) {
  desktop.SetNextOpenFileName(QStringLiteral("/data/a.rar"), QStringLiteral("压缩文件(*.rar)"));
  ASSERT_TRUE(window->OpenDialog1->Execute());
  EXPECT_EQ(window->OpenDialog1->FileName(), QStringLiteral("/data/a.rar"));
  // Two cancels: the second still opens with what the first confirmed.
  EXPECT_FALSE(window->OpenDialog1->Execute());
  EXPECT_FALSE(window->OpenDialog1->Execute());

  ASSERT_EQ(desktop.OpenRequests.size(), 3u);
  const OpenFileRequest& first = desktop.OpenRequests[0];
  EXPECT_EQ(first.NameFilters,
            (QStringList{QStringLiteral("文本文件(*.txt)"), QStringLiteral("WORD文件(*.doc)"),
                         QStringLiteral("EXCEL文件(*.xls)"), QStringLiteral("压缩文件(*.rar)"),
                         QStringLiteral("全部文件(*.*)")}));
  EXPECT_EQ(first.SelectedFilter, QStringLiteral("全部文件(*.*)"));
  EXPECT_TRUE(first.FileName.isEmpty());
  for (const OpenFileRequest& later : {desktop.OpenRequests[1], desktop.OpenRequests[2]}) {
    EXPECT_EQ(later.SelectedFilter, QStringLiteral("压缩文件(*.rar)"));
    EXPECT_EQ(later.FileName, QStringLiteral("/data/a.rar"));
  }
  EXPECT_EQ(window->OpenDialog1->FileName(), QStringLiteral("/data/a.rar"));
}

TEST_F(OpenDialogTest, SaveDialogReturnsTheConfirmedNameAndReportsACancel) {
  desktop.SetNextSaveFileName(QStringLiteral("/data/joined.bin"));
  ASSERT_TRUE(window->SaveDialog1->Execute());
  EXPECT_EQ(window->SaveDialog1->FileName(), QStringLiteral("/data/joined.bin"));
  EXPECT_FALSE(window->SaveDialog1->Execute());
  EXPECT_EQ(desktop.SaveRequests, 2);
}

}  // namespace
}  // namespace parvenel::test_support

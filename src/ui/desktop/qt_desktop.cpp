#include "ui/desktop/qt_desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace parvenel::ui {

void QtDesktop::ShowMessage(const QString& text, const QString& caption, MessageIcon icon) {
  QMessageBox box(icon == MessageIcon::kError ? QMessageBox::Critical : QMessageBox::Information,
                  caption, text, QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

OpenFileChoice QtDesktop::ChooseOpenFile(const QStringList& nameFilters,
                                         const QString& selectedFilter, const QString& fileName) {
  QFileDialog dialog(QApplication::activeWindow());
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // AnyFile rather than ExistingFile: the user may type the name of a file that does not exist.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(nameFilters);
  dialog.selectNameFilter(selectedFilter);
  if (!fileName.isEmpty()) dialog.selectFile(fileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // Qt's dialogs give "/" between folders on every system; the boxes show the system's own.
  return {QDir::toNativeSeparators(dialog.selectedFiles().first()), dialog.selectedNameFilter()};
}

QString QtDesktop::ChooseSaveFile() {
  return QDir::toNativeSeparators(
      QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), QString(), QString(),
                                   nullptr, QFileDialog::DontConfirmOverwrite));
}

QString QtDesktop::ChooseFolder(const QString& instruction) {
  return QDir::toNativeSeparators(QFileDialog::getExistingDirectory(
      QApplication::activeWindow(), instruction, QString(), QFileDialog::ShowDirsOnly));
}

void QtDesktop::OpenAddress(const QString& address) {
  QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void QtDesktop::SetClipboardText(const QString& text) { QApplication::clipboard()->setText(text); }

}  // namespace parvenel::ui

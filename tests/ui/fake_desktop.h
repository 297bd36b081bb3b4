// A scripted desktop layer for the window's tests: answers dialogs with primed names (a dialog
// with no primed answer is cancelled) and records every box, address and clipboard text.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "ui/desktop/desktop.h"

namespace parvenel::test_support {

struct ShownMessage {
  QString Text;
  QString Caption;
  MessageIcon Icon;
};

// What the window offered when it showed the open dialog.
struct OpenFileRequest {
  QStringList NameFilters;
  QString SelectedFilter;
  QString FileName;
};

class FakeDesktop : public ui::Desktop {
 public:
  // Answers for the next dialogs of each kind, used in the order primed. An empty name cancels.
  // An open answer without a filter keeps the filter the dialog was shown with.
  void SetNextOpenFileName(const QString& fileName, const QString& nameFilter = QString());
  void SetNextSaveFileName(const QString& fileName);
  void SetNextFolder(const QString& folder);

  std::vector<ShownMessage> Messages;
  std::vector<OpenFileRequest> OpenRequests;
  int SaveRequests = 0;
  QStringList FolderInstructions;
  QStringList OpenedAddresses;
  // Every text put on the clipboard, oldest first; empty while it was never touched.
  QStringList ClipboardTexts;

  void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) override;
  ui::OpenFileChoice ChooseOpenFile(const QStringList& nameFilters, const QString& selectedFilter,
                                    const QString& fileName) override;
  QString ChooseSaveFile() override;
  QString ChooseFolder(const QString& instruction) override;
  void OpenAddress(const QString& address) override;
  void SetClipboardText(const QString& text) override;

 private:
  std::deque<ui::OpenFileChoice> openAnswers_;
  std::deque<QString> saveAnswers_;
  std::deque<QString> folderAnswers_;
};

}  // namespace parvenel::test_support

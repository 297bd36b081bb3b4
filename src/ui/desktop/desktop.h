// Everything modal or outside the process that the window uses: message boxes, the file and folder
// dialogs, the shell's open of an address and the clipboard. Tests install a scripted fake.
#pragma once

#include <QString>
#include <QStringList>

#include "run/run_host.h"

namespace parvenel::ui {

// What the user confirmed in the open dialog; an empty file name means the dialog was cancelled.
struct OpenFileChoice {
  QString FileName;
  QString NameFilter;
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  // A modal box with an OK button; returns once the user has closed it.
  virtual void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) = 0;

  // The open dialog offering Qt name filters ("Text (*.txt)") with `selectedFilter` chosen and
  // `fileName` proposed (empty: none). A typed name of a file that does not exist is accepted.
  virtual OpenFileChoice ChooseOpenFile(const QStringList& nameFilters,
                                        const QString& selectedFilter, const QString& fileName) = 0;

  // The save dialog: no filter, no default extension, no question before an existing file is
  // replaced. Empty when cancelled.
  virtual QString ChooseSaveFile() = 0;

  // The folder picker with `instruction` shown to the user; file-system folders only. Empty when
  // cancelled.
  virtual QString ChooseFolder(const QString& instruction) = 0;

  // Hands `address` (a web address or "mailto:...") to the user's program for it. Failures are
  // not reported.
  virtual void OpenAddress(const QString& address) = 0;

  // Replaces the clipboard's content with `text`.
  virtual void SetClipboardText(const QString& text) = 0;
};

}  // namespace parvenel::ui

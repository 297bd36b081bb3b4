// The desktop layer of the real program: Qt's message boxes, file dialogs, desktop services and
// clipboard.
#pragma once

#include "ui/desktop/desktop.h"

namespace parvenel::ui {

// Boxes and dialogs are application-modal and centred over the active window.
class QtDesktop : public Desktop {
 public:
  void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) override;
  OpenFileChoice ChooseOpenFile(const QStringList& nameFilters, const QString& selectedFilter,
                                const QString& fileName) override;
  QString ChooseSaveFile() override;
  QString ChooseFolder(const QString& instruction) override;
  void OpenAddress(const QString& address) override;
  void SetClipboardText(const QString& text) override;
};

}  // namespace parvenel::ui

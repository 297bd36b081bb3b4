#include <QAbstractScrollArea>
#include <QLineEdit>

#include "ui/file_drop_filter.h"
#include "ui/main_form.h"

namespace parvenel::ui {

void TFrm_Main::InstallDropHandlers() {
  // Only these two boxes take drops: in every other text box a file dragged from the file manager
  // would otherwise arrive as its address typed in.
  for (QWidget* box : findChildren<QLineEdit*>()) box->setAcceptDrops(false);
  for (QWidget* box : findChildren<QAbstractScrollArea*>()) box->setAcceptDrops(false);
  // The filters belong to their boxes, so they go when the boxes do.
  new FileDropFilter(edt_path, [this](const QStringList& files) { PathEditWndProc(files); });
  new FileDropFilter(edt_src, [this](const QStringList& files) { SourceEditWndProc(files); });
}

void TFrm_Main::PathEditWndProc(const QStringList& files) {
  StatusBar1->SetPanelText(1, QString());
  edt_path->clear();
  if (files.isEmpty()) return;
  edt_path->setText(files.first());
  ShowChecksumOf(edt_path->text());
}

void TFrm_Main::SourceEditWndProc(const QStringList& files) {
  StatusBar1->SetPanelText(1, QString());
  edt_src->clear();
  if (!files.isEmpty()) edt_src->setText(files.first());
}

}  // namespace parvenel::ui

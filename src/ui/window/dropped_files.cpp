#include <QAbstractScrollArea>
#include <QLineEdit>

#include "ui/names/path_bytes.h"
#include "ui/widgets/file_drop_filter.h"
#include "ui/window/main_form.h"

namespace parvenel::ui {

void TFrm_Main::InstallDropHandlers() {
  // Only these two boxes take drops: in every other text box a file dragged from the file manager
  // would otherwise arrive as its address typed in.
  for (QWidget* box : findChildren<QLineEdit*>()) box->setAcceptDrops(false);
  for (QWidget* box : findChildren<QAbstractScrollArea*>()) box->setAcceptDrops(false);
  OfferCopyOfFiles(*this);
  // The filters belong to their boxes, so they go when the boxes do. A drop during a digest is
  // taken at once, since its data goes with the drag, and handled after it like other input.
  new FileDropFilter(edt_path, [this](const std::vector<std::string>& files) {
    AfterDigest([this, files] { PathEditWndProc(files); });
  });
  new FileDropFilter(edt_src, [this](const std::vector<std::string>& files) {
    AfterDigest([this, files] { SourceEditWndProc(files); });
  });
}

void TFrm_Main::PathEditWndProc(const std::vector<std::string>& files) {
  StatusBar1->SetPanelText(1, QString());
  edt_path->clear();
  if (files.empty()) return;
  edt_path->setText(ShownPath(files.front()));
  if (std::optional<File> file = OpenToCheck(files.front())) ShowChecksumOf(*file);
}

void TFrm_Main::SourceEditWndProc(const std::vector<std::string>& files) {
  StatusBar1->SetPanelText(1, QString());
  edt_src->clear();
  if (!files.empty()) sourcePath_->SetPath(files.front());
}

}  // namespace parvenel::ui

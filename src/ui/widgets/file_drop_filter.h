// Files dragged from the desktop's file manager and dropped onto one widget: an event filter that
// takes drags carrying local files and hands the dropped paths to a handler. Every other event,
// a drag of plain text or of web links included, goes on to the widget unchanged.
#pragma once

#include <QMimeData>
#include <QObject>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace parvenel::ui {

class FileDropFilter : public QObject {
 public:
  // Called once per drop, through RunHandler, with the local paths as the file manager gave their
  // bytes, whole and in the order dragged; never empty.
  using DropHandler = std::function<void(const std::vector<std::string>& paths)>;

  // Installs itself on `widget`, which owns it and is made a drop target. A drag of files is
  // taken as a copy; when the source offers no copy, only with OfferCopyOfFiles on the window.
  FileDropFilter(QWidget* widget, DropHandler onDrop);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DropHandler onDrop_;
};

// True when a drag's `data` (which may be null) holds at least one local file.
bool CarriesLocalFiles(const QMimeData* data);

// Lets the widgets of `window` answer "copy" to a drag of local files whatever the source
// offered. The drag protocols allow a copy answer to any offer, but Qt holds a target's answer to
// the actions offered, and a file manager with Shift held offers only "move": answering that
// would tell it the files had moved. Installed once; it belongs to `window`.
void OfferCopyOfFiles(QWidget& window);

}  // namespace parvenel::ui

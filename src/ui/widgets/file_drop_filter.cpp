#include "ui/widgets/file_drop_filter.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWindow>

#include "ui/names/native.h"
#include "ui/widgets/handler.h"

namespace parvenel::ui {

namespace {

std::vector<std::string> LocalFilesOf(const QMimeData* data) {
  std::vector<std::string> paths;
  if (data == nullptr) return paths;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) paths.push_back(LocalPathOf(url));
  }
  return paths;
}

bool IsDragOrDrop(QEvent::Type type) {
  return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

// Reaches the actions a drop event offers, which Qt sets only when it makes the event.
struct OfferedActions : QDropEvent {
  static void AddCopy(QDropEvent& event) { event.*(&OfferedActions::m_actions) |= Qt::CopyAction; }
};

// Sees every event before the window does, so the offer is widened before Qt hands the drag
// to the widget under the pointer and holds the widget's answer to it.
class CopyOfFilesOffer : public QObject {
 public:
  explicit CopyOfFilesOffer(QWidget& window) : QObject(&window), window_(window) {
    QApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (IsDragOrDrop(event->type()) && IsOfWindow(watched)) {
      auto* drop = static_cast<QDropEvent*>(event);
      if (CarriesLocalFiles(drop->mimeData())) OfferedActions::AddCopy(*drop);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool IsOfWindow(QObject* watched) const {
    if (watched == window_.windowHandle()) return true;
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget != nullptr && widget->window() == &window_;
  }

  QWidget& window_;
};

}  // namespace

FileDropFilter::FileDropFilter(QWidget* widget, DropHandler onDrop)
    : QObject(widget), onDrop_(std::move(onDrop)) {
  widget->setAcceptDrops(true);
  widget->installEventFilter(this);
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event) {
  if (!IsDragOrDrop(event->type())) return QObject::eventFilter(watched, event);
  auto* drop = static_cast<QDropEvent*>(event);
  const std::vector<std::string> paths = LocalFilesOf(drop->mimeData());
  if (paths.empty() || !(drop->possibleActions() & Qt::CopyAction)) {
    return QObject::eventFilter(watched, event);
  }
  // Never a move: a file manager that is told the files were moved may delete them afterwards.
  drop->setDropAction(Qt::CopyAction);
  drop->accept();
  if (event->type() == QEvent::Drop) RunHandler([&] { onDrop_(paths); });
  return true;
}

bool CarriesLocalFiles(const QMimeData* data) { return !LocalFilesOf(data).empty(); }

void OfferCopyOfFiles(QWidget& window) { new CopyOfFilesOffer(window); }

}  // namespace parvenel::ui

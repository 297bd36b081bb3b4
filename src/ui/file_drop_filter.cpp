#include "ui/file_drop_filter.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "ui/handler.h"

namespace parvenel::ui {

namespace {

QStringList LocalFilesOf(const QMimeData* data) {
  QStringList paths;
  if (data == nullptr) return paths;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  return paths;
}

// Never a move: a file manager that is told the files were moved may delete them afterwards.
Qt::DropAction ActionFor(const QDropEvent& drop) {
  if (drop.possibleActions() & Qt::CopyAction) return Qt::CopyAction;
  if (drop.possibleActions() & Qt::LinkAction) return Qt::LinkAction;
  return Qt::IgnoreAction;
}

}  // namespace

FileDropFilter::FileDropFilter(QWidget* widget, DropHandler onDrop)
    : QObject(widget), onDrop_(std::move(onDrop)) {
  widget->setAcceptDrops(true);
  widget->installEventFilter(this);
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
    return QObject::eventFilter(watched, event);
  }
  auto* drop = static_cast<QDropEvent*>(event);
  const Qt::DropAction action = ActionFor(*drop);
  const QStringList paths = LocalFilesOf(drop->mimeData());
  if (paths.isEmpty() || action == Qt::IgnoreAction) return QObject::eventFilter(watched, event);
  drop->setDropAction(action);
  drop->accept();
  if (type == QEvent::Drop) RunHandler([&] { onDrop_(paths); });
  return true;
}

}  // namespace parvenel::ui

// Files dragged from the desktop's file manager and dropped onto one widget: an event filter that
// takes drags carrying local files and hands the dropped paths to a handler. Every other event,
// a drag of plain text or of web links included, goes on to the widget unchanged.
#pragma once

#include <QObject>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <utility>

namespace parvenel::ui {

class FileDropFilter : public QObject {
 public:
  // Called once per drop, through RunHandler, with the local paths, whole and in the order
  // dragged; never empty.
  using DropHandler = std::function<void(const QStringList& paths)>;

  // Installs itself on `widget`, which owns it and is made a drop target.
  FileDropFilter(QWidget* widget, DropHandler onDrop);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DropHandler onDrop_;
};

}  // namespace parvenel::ui

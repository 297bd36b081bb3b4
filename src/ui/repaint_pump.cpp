#include "ui/repaint_pump.h"

#include <QCoreApplication>
#include <QEvent>

namespace parvenel::ui {

namespace {

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

}  // namespace

RepaintPump::RepaintPump() { QCoreApplication::instance()->installEventFilter(this); }

RepaintPump::~RepaintPump() { QCoreApplication::instance()->removeEventFilter(this); }

void RepaintPump::Pump() {
  // Not ExcludeUserInputEvents: that only defers input, which would start its handlers as soon
  // as the work is over; and a drop from another program arrives even so.
  QCoreApplication::processEvents();
}

bool RepaintPump::eventFilter(QObject* watched, QEvent* event) {
  if (IsUserInput(event->type())) {
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace parvenel::ui

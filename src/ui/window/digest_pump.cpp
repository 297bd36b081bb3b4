#include "ui/window/digest_pump.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMouseEvent>
#include <QWidget>
#include <utility>

#include "ui/widgets/file_drop_filter.h"
#include "ui/widgets/handler.h"

namespace parvenel::ui {

namespace {

enum class Treatment { kPass, kKeep, kDiscard };

// What becomes of an event that reaches the program during the work. Sets the answer of one
// that is discarded.
Treatment Triage(const QObject& receiver, QEvent& event) {
  switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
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
      return Treatment::kKeep;
    case QEvent::MouseMove:
      // Without a button held the pointer only passes by; it is elsewhere once the work is over.
      return static_cast<QMouseEvent&>(event).buttons() == Qt::NoButton ? Treatment::kDiscard
                                                                        : Treatment::kKeep;
    case QEvent::ShortcutOverride:
      // Taken by the focused control, so the key comes as a key press, which is kept, and no
      // shortcut runs now.
      event.accept();
      return Treatment::kDiscard;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      // A drag's data is the other program's and goes with the drag, so it cannot wait; files
      // are taken and their handler waits instead, anything else is refused.
      if (CarriesLocalFiles(static_cast<QDropEvent&>(event).mimeData())) return Treatment::kPass;
      event.ignore();
      return Treatment::kDiscard;
    case QEvent::Timer:
      // A screen reader presses a button through a timer of the button's own, which fires again
      // until the button has clicked: the click comes once the work is over.
      return qobject_cast<const QAbstractButton*>(&receiver) != nullptr ? Treatment::kDiscard
                                                                        : Treatment::kPass;
    default:
      return Treatment::kPass;
  }
}

// True when a modal box or dialog other than `receiver`'s own window takes the input now.
bool BlockedByModal(const QObject& receiver) {
  const auto* widget = qobject_cast<const QWidget*>(&receiver);
  const QWidget* modal = QApplication::activeModalWidget();
  return widget != nullptr && modal != nullptr && modal != widget->window() &&
         !modal->isAncestorOf(widget);
}

// Delivers `event` to `receiver` once the event loop runs again, unless a modal box blocks it
// then: Qt drops the system's input to a blocked window too.
void PostKept(QObject& receiver, std::shared_ptr<QEvent> event) {
  QMetaObject::invokeMethod(
      &receiver,
      [&receiver, event = std::move(event)] {
        if (!BlockedByModal(receiver)) QCoreApplication::sendEvent(&receiver, event.get());
      },
      Qt::QueuedConnection);
}

}  // namespace

DigestPump::DigestPump() { QCoreApplication::instance()->installEventFilter(this); }

DigestPump::~DigestPump() {
  QCoreApplication::instance()->removeEventFilter(this);
  for (Kept& kept : kept_) {
    if (kept.Receiver.isNull()) continue;
    if (kept.Event) {
      PostKept(*kept.Receiver, std::move(kept.Event));
    } else {
      QMetaObject::invokeMethod(
          kept.Receiver.data(), [call = std::move(kept.Call)] { RunHandler(call); },
          Qt::QueuedConnection);
    }
  }
}

void DigestPump::Pump() {
  // The system's input stays in its queue, in order, and comes as real input once the event loop
  // runs without this flag again.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void DigestPump::RunAfter(QObject& context, std::function<void()> call) {
  kept_.push_back({&context, nullptr, std::move(call)});
}

bool DigestPump::eventFilter(QObject* watched, QEvent* event) {
  switch (Triage(*watched, *event)) {
    case Treatment::kKeep:
      kept_.push_back({watched, std::unique_ptr<QEvent>(event->clone()), {}});
      return true;
    case Treatment::kDiscard:
      return true;
    case Treatment::kPass:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace parvenel::ui

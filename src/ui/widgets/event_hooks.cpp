#include "ui/widgets/event_hooks.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <utility>

#include "ui/widgets/handler.h"

namespace parvenel::ui {

namespace {

// A child of the watched widget, so it lives exactly as long as the widget does.
class EventHook : public QObject {
 public:
  using Filter = std::function<void(QWidget& widget, QEvent& event)>;

  EventHook(QWidget& widget, Filter filter) : QObject(&widget), filter_(std::move(filter)) {
    widget.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    RunHandler([&] { filter_(static_cast<QWidget&>(*watched), *event); });
    return false;
  }

 private:
  Filter filter_;
};

bool LeavesForAnotherControl(const QFocusEvent& event) {
  return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

}  // namespace

void OnFocusLeave(QWidget& widget, std::function<void()> handler) {
  new EventHook(widget, [handler = std::move(handler)](QWidget&, QEvent& event) {
    if (event.type() == QEvent::FocusOut &&
        LeavesForAnotherControl(static_cast<QFocusEvent&>(event))) {
      handler();
    }
  });
}

void OnFocusChange(QWidget& widget, std::function<void(bool focused)> handler) {
  new EventHook(widget, [handler = std::move(handler)](QWidget&, QEvent& event) {
    if (event.type() == QEvent::FocusIn || event.type() == QEvent::FocusOut) {
      handler(event.type() == QEvent::FocusIn);
    }
  });
}

void OnKeyPress(QWidget& widget, std::function<void(int key)> handler) {
  new EventHook(widget, [handler = std::move(handler)](QWidget&, QEvent& event) {
    if (event.type() == QEvent::KeyPress) handler(static_cast<QKeyEvent&>(event).key());
  });
}

void OnClick(QWidget& widget, std::function<void()> handler) {
  new EventHook(widget, [handler = std::move(handler), pressed = false](QWidget& target,
                                                                        QEvent& event) mutable {
    if (event.type() != QEvent::MouseButtonPress && event.type() != QEvent::MouseButtonRelease)
      return;
    const auto& mouse = static_cast<QMouseEvent&>(event);
    if (mouse.button() != Qt::LeftButton) return;
    if (event.type() == QEvent::MouseButtonPress) {
      pressed = true;
    } else if (std::exchange(pressed, false) &&
               target.rect().contains(mouse.position().toPoint())) {
      handler();
    }
  });
}

}  // namespace parvenel::ui

#include "ui/window/button_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace parvenel::ui {

ButtonKeys::ButtonKeys(QWidget& window) : window_(window) {
  // Before any control of the window: a drop-down list would take Ctrl and a digit as the start
  // of an item's name.
  QCoreApplication::instance()->installEventFilter(this);
}

void ButtonKeys::Register(QKeyCombination key, QAbstractButton& button) {
  entries_.push_back({key, nullptr, &button, true});
}

void ButtonKeys::RegisterCancel(const QWidget& panel, QAbstractButton& button) {
  entries_.push_back({QKeyCombination(Qt::Key_Escape), &panel, &button, false});
}

QAbstractButton* ButtonKeys::ButtonFor(QKeyCombination key, const QObject& receiver) const {
  // A key press the focused control ignored travels up to the window: there it has been left
  // unhandled.
  const bool unhandled = &receiver == &window_;
  for (const Entry& entry : entries_) {
    if (entry.Key == key && (entry.BeforeTheFocus || unhandled) &&
        (entry.Panel == nullptr || entry.Panel->isVisible())) {
      return entry.Button;
    }
  }
  return nullptr;
}

bool ButtonKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* widget = qobject_cast<const QWidget*>(watched);
  if (widget == nullptr || widget->window() != &window_) return false;
  const auto& press = static_cast<const QKeyEvent&>(*event);
  // The keypad's Esc is Esc.
  const QKeyCombination key(press.modifiers() & ~Qt::KeypadModifier, Qt::Key(press.key()));
  QAbstractButton* button = ButtonFor(key, *watched);
  if (button == nullptr) return false;
  button->click();
  return true;
}

}  // namespace parvenel::ui

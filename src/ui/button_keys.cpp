#include "ui/button_keys.h"

#include <QKeyEvent>

namespace parvenel::ui {

ButtonKeys::ButtonKeys(QWidget& window) { window.installEventFilter(this); }

void ButtonKeys::Register(QKeyCombination key, QAbstractButton& button) {
  entries_.push_back({key, nullptr, &button});
}

void ButtonKeys::Register(QKeyCombination key, const QWidget& panel, QAbstractButton& button) {
  entries_.push_back({key, &panel, &button});
}

QAbstractButton* ButtonKeys::ButtonFor(QKeyCombination key) const {
  for (const Entry& entry : entries_) {
    if (entry.Key == key && (entry.Panel == nullptr || entry.Panel->isVisible())) {
      return entry.Button;
    }
  }
  return nullptr;
}

bool ButtonKeys::eventFilter(QObject* watched, QEvent* event) {
  // A key press the focused control ignored travels up to the window, so this sees exactly the
  // presses nobody kept.
  if (event->type() == QEvent::KeyPress) {
    const auto& press = static_cast<const QKeyEvent&>(*event);
    const QKeyCombination key(press.modifiers() & ~Qt::KeypadModifier, Qt::Key(press.key()));
    if (QAbstractButton* button = ButtonFor(key)) {
      button->click();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace parvenel::ui

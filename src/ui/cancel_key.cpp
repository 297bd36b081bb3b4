#include "ui/cancel_key.h"

#include <QKeyEvent>

namespace parvenel::ui {

namespace {

// A cancel button answers Esc alone, not Esc with Shift, Ctrl or Alt held.
bool IsPlainEscape(const QKeyEvent& key) {
  return key.key() == Qt::Key_Escape && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

CancelKey::CancelKey(QWidget& window) { window.installEventFilter(this); }

void CancelKey::Register(const QWidget& panel, QAbstractButton& button) {
  entries_.push_back({&panel, &button});
}

QAbstractButton* CancelKey::VisibleCancelButton() const {
  for (const Entry& entry : entries_) {
    if (entry.Panel->isVisible()) return entry.Button;
  }
  return nullptr;
}

bool CancelKey::eventFilter(QObject* watched, QEvent* event) {
  // A key press the focused control ignored travels up to the window, so this sees exactly the
  // Esc presses nobody kept.
  if (event->type() == QEvent::KeyPress && IsPlainEscape(*static_cast<QKeyEvent*>(event))) {
    if (QAbstractButton* button = VisibleCancelButton()) {
      button->click();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace parvenel::ui

// Keys of the window that press one of its buttons: Esc the "停止" button of whichever run panel
// is shown, as a dialog's cancel button answers it, and Ctrl with a digit the buttons of the
// navigation strip, which never take the focus. Keys that a child keeps for itself (a spin edit,
// an open drop-down list) never reach them.
#pragma once

#include <QAbstractButton>
#include <QKeyCombination>
#include <QObject>
#include <QWidget>
#include <vector>

namespace parvenel::ui {

class ButtonKeys : public QObject {
  Q_OBJECT

 public:
  // Watches the key presses that reach `window` unhandled by the focused control.
  explicit ButtonKeys(QWidget& window);

  // `key`, with exactly its modifiers (a key of the keypad counts as the same key elsewhere),
  // presses `button`. Both must outlive this object.
  void Register(QKeyCombination key, QAbstractButton& button);
  // The same, only while `panel` is visible; of the buttons that one key presses, the first
  // registered whose panel is visible is pressed.
  void Register(QKeyCombination key, const QWidget& panel, QAbstractButton& button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The button `key` presses now; nullptr when none.
  QAbstractButton* ButtonFor(QKeyCombination key) const;

  struct Entry {
    QKeyCombination Key;
    const QWidget* Panel;  // nullptr: always
    QAbstractButton* Button;
  };
  std::vector<Entry> entries_;
};

}  // namespace parvenel::ui

// Keys of the window that press one of its buttons: Ctrl with a digit the buttons of the
// navigation strip, which never take the focus, and Esc the "停止" button of whichever run panel is
// shown, as a dialog's cancel button answers it.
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
  // Watches the key presses of `window` and its controls.
  explicit ButtonKeys(QWidget& window);

  // `key`, with exactly its modifiers, presses `button` whatever control has the focus, before
  // that control sees the key. Both must outlive this object.
  void Register(QKeyCombination key, QAbstractButton& button);
  // Esc presses `button` while `panel` is visible, unless the focused control keeps it for itself
  // (a spin edit, an open drop-down list). Of the buttons registered so, the first whose panel is
  // visible is pressed. Both must outlive this object.
  void RegisterCancel(const QWidget& panel, QAbstractButton& button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    QKeyCombination Key;
    const QWidget* Panel;  // nullptr: always
    QAbstractButton* Button;
    bool BeforeTheFocus;  // false: only once the focused control has left the key unhandled
  };

  // The button a press of `key` seen at `receiver` presses now; nullptr when none.
  QAbstractButton* ButtonFor(QKeyCombination key, const QObject& receiver) const;

  QWidget& window_;
  std::vector<Entry> entries_;
};

}  // namespace parvenel::ui

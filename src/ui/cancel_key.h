// The window's Esc key: like a dialog's cancel button, it presses the "停止" button of whichever
// run panel is shown. Keys that a child keeps for itself (a spin edit, an open drop-down list)
// never reach it.
#pragma once

#include <QAbstractButton>
#include <QObject>
#include <QWidget>
#include <vector>

namespace parvenel::ui {

class CancelKey : public QObject {
  Q_OBJECT

 public:
  // Watches the Esc presses that reach `window` unhandled by the focused control.
  explicit CancelKey(QWidget& window);

  // Esc presses `button` while `panel` is visible. Both must outlive this object.
  void Register(const QWidget& panel, QAbstractButton& button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The button registered for the first visible panel; nullptr when none is shown.
  QAbstractButton* VisibleCancelButton() const;

  struct Entry {
    const QWidget* Panel;
    QAbstractButton* Button;
  };
  std::vector<Entry> entries_;
};

}  // namespace parvenel::ui

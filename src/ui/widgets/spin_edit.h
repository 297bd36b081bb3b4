// The panels' spin edits: whole numbers in a range, with the platform's own way of typing. Any
// text may stand in the box while it has the focus; leaving the box puts a number outside the
// range back to the nearer bound, and a text that is no whole number counts as the minimum.
#pragma once

#include <QSpinBox>

namespace parvenel::ui {

class SpinEdit : public QSpinBox {
  Q_OBJECT

 public:
  // A box for `minimum` to `maximum` (minimum <= value <= maximum) showing `value`.
  SpinEdit(int minimum, int maximum, int value, QWidget* parent);

  // The inherited value() always follows the text: a whole number held within the range, or the
  // minimum for any other text ("", "1.5", "abc"). The text itself changes only when the focus
  // leaves the box, and only for an out-of-range number.

 protected:
  // Every text is acceptable, so pasted text goes in unfiltered; typing is filtered by keys.
  QValidator::State validate(QString& input, int& pos) const override;
  int valueFromText(const QString& text) const override;
  // The text shown for `value`: the present text while it names that value exactly ("+7", "007",
  // or a non-number for the minimum), else the plain number.
  QString textFromValue(int value) const override;
  // Refuses with a beep every typed character but digits, "+", "-" and the decimal separator;
  // control keys and shortcuts pass. Keeps Esc, so it does not reach the window.
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace parvenel::ui

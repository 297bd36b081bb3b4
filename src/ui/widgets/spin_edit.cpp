#include "ui/widgets/spin_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <optional>

#include "platform/locale.h"

namespace parvenel::ui {

namespace {

// Far beyond any range, yet small enough that no sum of digits overflows.
constexpr qint64 kSaturated = qint64{1} << 40;

// The number a text of an optional sign and decimal digits stands for, saturated at kSaturated;
// nothing for any other text.
std::optional<qint64> WholeNumber(const QString& text) {
  qsizetype at = 0;
  const bool negative = text.startsWith(u'-');
  if (negative || text.startsWith(u'+')) at = 1;
  if (at == text.size()) return std::nullopt;
  qint64 number = 0;
  for (; at < text.size(); ++at) {
    const char16_t digit = text[at].unicode();
    if (digit < u'0' || digit > u'9') return std::nullopt;
    number = std::min(number * 10 + (digit - u'0'), kSaturated);
  }
  return negative ? -number : number;
}

bool IsTypedCharacter(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.isEmpty() || (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
    return false;
  }
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return c.unicode() >= 0x20 && c.unicode() != 0x7F; });
}

bool IsNumberCharacter(QChar c, const QString& decimalSeparator) {
  return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || decimalSeparator.contains(c);
}

}  // namespace

SpinEdit::SpinEdit(int minimum, int maximum, int value, QWidget* parent) : QSpinBox(parent) {
  setRange(minimum, maximum);
  setValue(value);
}

QValidator::State SpinEdit::validate(QString&, int&) const { return QValidator::Acceptable; }

int SpinEdit::valueFromText(const QString& text) const {
  const std::optional<qint64> number = WholeNumber(text);
  if (!number) return minimum();
  return static_cast<int>(std::clamp<qint64>(*number, minimum(), maximum()));
}

QString SpinEdit::textFromValue(int value) const {
  const QString shown = text();
  const std::optional<qint64> number = WholeNumber(shown);
  const bool namesValue = number ? *number == value : value == minimum();
  return namesValue ? shown : QString::number(value);
}

void SpinEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  if (IsTypedCharacter(*event)) {
    const QString decimalSeparator = QString::fromStdString(DecimalSeparator());
    const QString typed = event->text();
    if (!std::all_of(typed.begin(), typed.end(),
                     [&](QChar c) { return IsNumberCharacter(c, decimalSeparator); })) {
      QApplication::beep();
      event->accept();
      return;
    }
  }
  QSpinBox::keyPressEvent(event);
}

}  // namespace parvenel::ui

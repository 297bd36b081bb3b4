#include "decimal_text.h"

#include <charconv>

namespace parvenel {

namespace {

// Every float's decimal expansion ends within 149 digits after the point (2^-149 is the least).
constexpr int kExactDigits = 149;

// Adds one unit in the last place of a decimal text such as "-9.99" (giving "-10.00").
void IncrementLastDigit(std::string& text) {
  for (size_t i = text.size(); i-- > 0;) {
    char& digit = text[i];
    if (digit == '.') continue;
    if (digit == '-') {
      text.insert(i + 1, "1");
      return;
    }
    if (digit != '9') {
      ++digit;
      return;
    }
    digit = '0';
  }
  text.insert(0, "1");
}

}  // namespace

std::string TwoDecimalsText(float value, const std::string& separator) {
  char digits[64 + kExactDigits];
  const auto written =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, kExactDigits);
  std::string text(digits, written.ptr);
  const size_t point = text.find('.');
  if (point == std::string::npos) return text;  // inf, nan
  // The digits are exact, so the third decimal alone decides: 5 and up is half or more.
  const bool roundUp = text[point + 3] >= '5';
  text.resize(point + 3);
  if (roundUp) IncrementLastDigit(text);
  text.replace(text.find('.'), 1, separator);
  return text;
}

}  // namespace parvenel

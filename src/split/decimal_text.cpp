#include "split/decimal_text.h"

#include <charconv>
#include <string_view>

namespace parvenel {

namespace {

// Every float's decimal expansion ends within 149 digits after the point (2^-149 is the least).
constexpr int kExactDigits = 149;

// Adds one to a number written in decimal digits ("999" gives "1000"). Appends only: GCC 12 at
// -O3 warns falsely (-Wrestrict) about std::string's insert and replace.
std::string Incremented(const std::string& digits) {
  std::string result = digits;
  size_t i = result.size();
  while (i > 0 && result[i - 1] == '9') result[--i] = '0';
  if (i > 0) {
    ++result[i - 1];
    return result;
  }
  std::string longer = "1";
  longer += result;
  return longer;
}

}  // namespace

std::string TwoDecimalsText(float value, const std::string& separator) {
  char digits[64 + kExactDigits];
  const auto written =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, kExactDigits);
  const std::string_view text(digits, static_cast<size_t>(written.ptr - digits));
  const size_t point = text.find('.');
  if (point == std::string_view::npos) return std::string(text);  // inf, nan
  const size_t sign = text.front() == '-' ? 1 : 0;
  // The value in hundredths, as digits; they are exact, so the third decimal alone decides the
  // rounding: 5 and up is half or more.
  std::string hundredths(text.substr(sign, point - sign));
  hundredths += text.substr(point + 1, 2);
  if (text[point + 3] >= '5') hundredths = Incremented(hundredths);
  std::string result(text.substr(0, sign));
  result += std::string_view(hundredths).substr(0, hundredths.size() - 2);
  result += separator;
  result += std::string_view(hundredths).substr(hundredths.size() - 2);
  return result;
}

}  // namespace parvenel

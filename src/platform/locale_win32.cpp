#include <ctime>

#include "platform/local_time.h"
#include "platform/locale.h"
#include "platform/win32_calls.h"

namespace parvenel {

std::string DecimalSeparator() {
  wchar_t separator[8];
  const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                                       static_cast<int>(std::size(separator)));
  // The length counts the closing null.
  return length > 1 ? Utf8Text(std::wstring_view(separator, length - 1)) : ".";
}

std::tm LocalTimeOf(std::time_t moment) {
  std::tm local{};
  ::localtime_s(&local, &moment);
  return local;
}

int CollateIgnoringCase(std::string_view a, std::string_view b) {
  const std::wstring left = WideText(a);
  const std::wstring right = WideText(b);
  const auto leftLength = static_cast<int>(left.size());
  const auto rightLength = static_cast<int>(right.size());
  const int order = ::CompareStringEx(LOCALE_NAME_USER_DEFAULT, LINGUISTIC_IGNORECASE, left.data(),
                                      leftLength, right.data(), rightLength, nullptr, nullptr, 0);
  if (order != 0 && order != CSTR_EQUAL) return order - CSTR_EQUAL;
  // Texts the collation holds equal (or cannot compare) are still told apart unless they differ
  // in case alone, as on the other systems.
  return ::CompareStringOrdinal(left.data(), leftLength, right.data(), rightLength, TRUE) -
         CSTR_EQUAL;
}

}  // namespace parvenel

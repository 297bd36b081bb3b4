#include <clocale>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <cwctype>

#include "platform/local_time.h"
#include "platform/locale.h"

namespace parvenel {

namespace {

// Text in the locale's wide form, lower-cased; bytes that do not decode are kept as themselves so
// that no text compares equal to a different one by accident.
std::wstring FoldedWide(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  std::mbstate_t state{};
  const char* next = text.data();
  const char* end = text.data() + text.size();
  while (next < end) {
    wchar_t c;
    const size_t used = std::mbrtowc(&c, next, static_cast<size_t>(end - next), &state);
    if (used == static_cast<size_t>(-1) || used == static_cast<size_t>(-2)) {
      c = static_cast<wchar_t>(static_cast<unsigned char>(*next));
      state = {};
      next += 1;
    } else {
      next += used == 0 ? 1 : used;
    }
    wide.push_back(static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))));
  }
  return wide;
}

}  // namespace

std::string DecimalSeparator() {
  const char* point = std::localeconv()->decimal_point;
  return point != nullptr && *point != '\0' ? point : ".";
}

std::tm LocalTimeOf(std::time_t moment) {
  std::tm local{};
  ::localtime_r(&moment, &local);
  return local;
}

int CollateIgnoringCase(std::string_view a, std::string_view b) {
  const std::wstring left = FoldedWide(a);
  const std::wstring right = FoldedWide(b);
  const int order = std::wcscoll(left.c_str(), right.c_str());
  return order != 0 ? order : left.compare(right);
}

}  // namespace parvenel

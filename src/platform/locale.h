// The user's locale: number formatting, local time, and the order of texts.
#pragma once

#include <string>
#include <string_view>

namespace parvenel {

// The user's decimal separator: on POSIX the current C locale's (set from the environment at
// start-up), on Windows the user's regional setting.
std::string DecimalSeparator();

// The current local time formatted with strftime's `format` ("%H%M%S", "%Y-%m-%d").
std::string LocalTimeText(const char* format);

// Compares two UTF-8 texts in the user's collation with case ignored: < 0, 0 or > 0.
int CollateIgnoringCase(std::string_view a, std::string_view b);

}  // namespace parvenel

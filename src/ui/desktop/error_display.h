// The text rules of the default error display: the box's caption and the text it shows.
#pragma once

#include <string>
#include <string_view>

namespace parvenel::ui {

// The application's title: the program file's name without its folder, cut at its first ".".
std::string ApplicationTitle(std::string_view programPath);

// The text shown for an exception's message: a full stop is appended when the last character
// sorts after "." (letters, digits, any non-ASCII character); an empty text stays empty.
std::string ErrorDisplayText(std::string_view message);

}  // namespace parvenel::ui

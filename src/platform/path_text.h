// Text rules for paths typed into the window: trimming and the folder separator.
#pragma once

#include <string>
#include <string_view>

namespace parvenel {

inline constexpr char kPathSeparator = '/';

// Removes leading and trailing characters from U+0000 to U+0020 (spaces and control characters).
std::string TrimText(std::string_view text);

// Appends the separator unless the text already ends with it; an empty text becomes "/".
std::string WithTrailingSeparator(std::string_view folder);

// The last component of a path: the text after the last separator.
std::string FileNameOf(std::string_view path);

// The folder part of a path, without the trailing separator: "." when there is none.
std::string FolderOf(std::string_view path);

}  // namespace parvenel

// Text rules for paths typed into the window: trimming and the folder separator.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace parvenel {

// The separator that the folder separator rule appends: "/" on POSIX, "\" on Windows.
extern const char kPathSeparator;
// Every character that separates a path's components: kPathSeparator, and on Windows also the
// "/" that users type and the system takes as well.
extern const std::string_view kPathSeparators;
// The longest path the system opens, in bytes of UTF-8: PATH_MAX less the NUL that ends it on
// POSIX (4095 on Linux), three bytes for each of the 32767 UTF-16 units of a long path on Windows.
extern const size_t kLongestPathBytes;

// Removes leading and trailing characters from U+0000 to U+0020 (spaces and control characters).
std::string TrimText(std::string_view text);

// Appends kPathSeparator unless the text already ends with one of kPathSeparators; an empty text
// becomes kPathSeparator alone ("\" on Windows: the root of the current drive).
std::string WithTrailingSeparator(std::string_view folder);

// The last component of a path: the text after the last of kPathSeparators.
std::string FileNameOf(std::string_view path);

// The folder part of a path, without the trailing separator: "." when there is none, the
// separator itself for a path right below the root.
std::string FolderOf(std::string_view path);

}  // namespace parvenel

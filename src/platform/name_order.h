// The order in which a folder's names are listed: the order of the file system the program was
// first made for, which keeps its folders sorted by name with case ignored, whatever the locale.
#pragma once

#include <string_view>

namespace parvenel {

// Compares two UTF-8 names code point by code point, each upper-cased by Unicode's simple
// mapping: < 0, 0 or > 0. Bytes that are not UTF-8 compare as themselves, after every code
// point. Names equal but for case are ordered by their bytes, so only equal names compare 0.
int CompareCodePointsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace parvenel

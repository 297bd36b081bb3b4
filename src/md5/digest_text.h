// The grouped upper-case form of a digest that the window and the command line show.
#pragma once

#include <string>
#include <string_view>

#include "md5/md5.h"

namespace parvenel {

// Four groups of eight characters of `text` joined by "-": "0123ABCD-..."; a shorter text gives
// shorter (or empty) groups, never an error.
std::string GroupDigest(std::string_view text);

// The digest's hexadecimal text in upper case, grouped: "D41D8CD9-8F00B204-E9800998-ECF8427E".
std::string GroupedDigestText(const Md5Digest& digest);

}  // namespace parvenel

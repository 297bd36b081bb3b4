#include <climits>

#include "platform/path_text.h"

namespace parvenel {

const char kPathSeparator = '/';
const std::string_view kPathSeparators = "/";
const size_t kLongestPathBytes = PATH_MAX - 1;

}  // namespace parvenel

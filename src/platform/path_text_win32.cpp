#include "platform/path_text.h"

namespace parvenel {

const char kPathSeparator = '\\';
const std::string_view kPathSeparators = "\\/";
const size_t kLongestPathBytes = 32767 * 3;

}  // namespace parvenel

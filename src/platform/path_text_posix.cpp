#include "platform/path_text.h"

namespace parvenel {

const char kPathSeparator = '/';
const std::string_view kPathSeparators = "/";

}  // namespace parvenel

#include "file_error.h"

#include <cstring>

namespace parvenel {

FileError::FileError(const std::string& reason, const std::string& path)
    : std::runtime_error(path.empty() ? reason : reason + ": " + path), path_(path) {}

void ThrowSystemError(int errorNumber, const std::string& path) {
  throw FileError(std::strerror(errorNumber), path);
}

}  // namespace parvenel

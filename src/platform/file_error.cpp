#include "platform/file_error.h"

#include <cstring>

namespace parvenel {

FileError::FileError(const std::string& reason, const std::string& path, int errorNumber)
    : std::runtime_error(path.empty() ? reason : reason + ": " + path),
      path_(path),
      errorNumber_(errorNumber) {}

void ThrowSystemError(int errorNumber, const std::string& path) {
  throw FileError(std::strerror(errorNumber), path, errorNumber);
}

void ThrowFileEnded(const std::string& path) { throw FileError("文件在读取中途变短了", path); }

}  // namespace parvenel

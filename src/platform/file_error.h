// The one error type of file operations: the system's reason, with the path it concerns.
#pragma once

#include <stdexcept>
#include <string>

namespace parvenel {

class FileError : public std::runtime_error {
 public:
  // `what()` reads "<reason>: <path>", or just the reason when the path is empty.
  FileError(const std::string& reason, const std::string& path);

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Throws FileError with the text of the system error `errorNumber` (an errno value).
[[noreturn]] void ThrowSystemError(int errorNumber, const std::string& path);

}  // namespace parvenel

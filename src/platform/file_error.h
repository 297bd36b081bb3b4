// The one error type of file operations: the system's reason, with the path it concerns.
#pragma once

#include <stdexcept>
#include <string>

namespace parvenel {

class FileError : public std::runtime_error {
 public:
  // `what()` reads "<reason>: <path>", or just the reason when the path is empty. `errorNumber`
  // is the system's errno value behind the reason, 0 when there is none.
  FileError(const std::string& reason, const std::string& path, int errorNumber = 0);

  const std::string& Path() const { return path_; }
  int ErrorNumber() const { return errorNumber_; }

 private:
  std::string path_;
  int errorNumber_;
};

// Throws FileError with the text of the system error `errorNumber` (an errno value).
[[noreturn]] void ThrowSystemError(int errorNumber, const std::string& path);

// Throws FileError for a file at `path` that ended before the length it had when it was opened.
[[noreturn]] void ThrowFileEnded(const std::string& path);

}  // namespace parvenel

// A fresh temporary folder per test, removed with everything in it afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace parvenel::test_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder's path, without a trailing separator.
  const std::string& Path() const { return path_; }
  // The path of `name` inside the folder.
  std::string operator/(std::string_view name) const;

 private:
  std::string path_;
};

// The std::filesystem form of a UTF-8 path: converted on Windows, whose paths are UTF-16 (a plain
// std::string would be taken in the ANSI code page there); the bytes as they are elsewhere.
std::filesystem::path FileSystemPath(const std::string& path);

// Creates the folder and any missing parents; an existing folder is fine. Raises
// std::filesystem::filesystem_error when it cannot.
void CreateDirectories(const std::string& path);
// Writes `content` to `path`, replacing the file.
void WriteFile(const std::string& path, std::string_view content);
// The whole content of a file, read to its end; raises FileError when it cannot be read.
std::string ReadFile(const std::string& path);
// The names in a folder, sorted bytewise.
std::vector<std::string> SortedNames(const std::string& folder);
// `size` bytes of a repeatable pseudo-random sequence chosen by `seed`.
std::string RandomBytes(size_t size, uint64_t seed);

}  // namespace parvenel::test_support

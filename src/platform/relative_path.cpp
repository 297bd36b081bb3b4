#include "platform/relative_path.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace parvenel {

namespace {

// std::filesystem would take a plain string in the code page on Windows.
std::filesystem::path PathOf(const std::string& text) {
  return std::u8string(text.begin(), text.end());
}

std::string TextOf(const std::filesystem::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

std::string PathSeenFrom(const std::string& folder, const std::string& path) {
  std::error_code error;
  const std::filesystem::path relative =
      std::filesystem::relative(PathOf(path), PathOf(folder), error);
  if (!error && !relative.empty()) return TextOf(relative);
  return TextOf(std::filesystem::absolute(PathOf(path), error));
}

}  // namespace parvenel

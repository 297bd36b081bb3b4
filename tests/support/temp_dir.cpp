#include "temp_dir.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <type_traits>

#include "platform/files.h"

namespace parvenel::test_support {

TempDir::TempDir() {
  namespace fs = std::filesystem;
  std::mt19937_64 random(std::random_device{}());
  std::uniform_int_distribution<int> letter('a', 'z');
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "parvenel-test-";
    for (int i = 0; i < 6; ++i) name += static_cast<char>(letter(random));
    const fs::path path = fs::temp_directory_path() / name;
    if (fs::create_directory(path)) {
      fs::permissions(path, fs::perms::owner_all);
      const std::u8string utf8 = path.u8string();
      path_.assign(utf8.begin(), utf8.end());
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::operator/(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

std::filesystem::path FileSystemPath(const std::string& path) {
  if constexpr (std::is_same_v<std::filesystem::path::value_type, wchar_t>) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
  } else {
    return std::filesystem::path(path);
  }
}

void CreateDirectories(const std::string& path) {
  std::filesystem::create_directories(FileSystemPath(path));
}

void WriteFile(const std::string& path, std::string_view content) {
  std::ofstream out(FileSystemPath(path), std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  File file = File::OpenRead(path);
  // To the end, which files of /proc put past the size they report.
  std::string content(static_cast<size_t>(file.Size()) + 4096, '\0');
  size_t done = 0;
  while (const size_t got = file.Read(content.data() + done, content.size() - done)) {
    done += got;
    if (done == content.size()) content.resize(2 * content.size());
  }
  content.resize(done);
  return content;
}

std::string RandomBytes(size_t size, uint64_t seed) {
  // splitmix64, a word at a time: fast enough for mebibytes in the sanitizer build, and no two
  // words of one text repeat soon, so a misplaced range does not go unseen.
  std::string bytes(size, '\0');
  uint64_t state = seed;
  for (size_t at = 0; at < size; at += sizeof(uint64_t)) {
    uint64_t word = (state += 0x9E3779B97F4A7C15u);
    word = (word ^ (word >> 30)) * 0xBF58476D1CE4E5B9u;
    word = (word ^ (word >> 27)) * 0x94D049BB133111EBu;
    word ^= word >> 31;
    std::memcpy(bytes.data() + at, &word, std::min(sizeof word, size - at));
  }
  return bytes;
}

std::vector<std::string> SortedNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : ListDirectory(folder)) names.push_back(entry.Name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace parvenel::test_support

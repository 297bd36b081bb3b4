#include "platform/temporary_name.h"

#include "platform/path_text.h"

namespace parvenel {

namespace {
constexpr size_t kNameBytesKept = 200;
}  // namespace

std::mt19937_64 SeededRandom() { return std::mt19937_64(std::random_device()()); }

std::string TemporaryNameBeside(const std::string& target, std::mt19937_64& random) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  std::string name = WithTrailingSeparator(FolderOf(target));
  name += '.';
  name += FileNameOf(target).substr(0, kNameBytesKept);
  name += ".parvenel-";
  for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
  return name;
}

}  // namespace parvenel

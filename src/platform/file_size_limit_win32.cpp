#include <string_view>
#include <vector>

#include "platform/file_size_limit.h"
#include "platform/win32_calls.h"

namespace parvenel {

std::optional<FileSizeLimit> SystemFileSizeLimitOf(const std::string& folder) {
  // The folder where the folder's volume is mounted ("E:\"), which the volume is asked by.
  std::vector<wchar_t> volume(32768);
  if (!::GetVolumePathNameW(WideText(folder).c_str(), volume.data(),
                            static_cast<DWORD>(volume.size()))) {
    return std::nullopt;
  }
  wchar_t name[MAX_PATH + 1];
  if (!::GetVolumeInformationW(volume.data(), nullptr, 0, nullptr, nullptr, nullptr, name,
                               MAX_PATH + 1)) {
    return std::nullopt;
  }
  // "FAT" (FAT12 and FAT16) and "FAT32"; exFAT's name does not start so.
  const std::wstring_view fileSystem(name);
  if (!fileSystem.starts_with(L"FAT")) return std::nullopt;
  return FileSizeLimit{kFatLargestFile, Utf8Text(fileSystem)};
}

}  // namespace parvenel

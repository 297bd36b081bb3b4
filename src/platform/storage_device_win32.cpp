#include <bit>
#include <optional>
#include <vector>

#include "platform/storage_device.h"
#include "platform/win32_calls.h"
// After <windows.h>, whose types it uses.
#include <winioctl.h>

namespace parvenel {

namespace {

// The folder where the path's volume is mounted ("C:\", a folder that a volume is mounted in,
// "\\server\share\"), in the system's long form; empty when the system cannot tell.
std::wstring VolumeFolderOf(const std::string& path) {
  std::vector<wchar_t> folder(32768);
  if (!::GetVolumePathNameW(SystemPath(path).c_str(), folder.data(),
                            static_cast<DWORD>(folder.size()))) {
    return {};
  }
  return folder.data();
}

// The disk that holds the volume mounted at `folder`, whichever of its partitions the volume is;
// nothing for a share, and for a volume that spans several disks.
std::optional<STORAGE_DEVICE_NUMBER> DiskOf(const std::wstring& folder) {
  wchar_t volume[MAX_PATH];
  // The call takes the folder as users write it ("C:\").
  if (!::GetVolumeNameForVolumeMountPointW(WideText(ShownPath(folder)).c_str(), volume, MAX_PATH)) {
    return std::nullopt;
  }
  // "\\?\Volume{...}\" names the volume's root folder; without its final "\", the volume itself.
  std::wstring device = volume;
  if (device.ends_with(L'\\')) device.pop_back();
  // No access: asking for the number needs none, and so no administrator.
  const UniqueHandle handle = OpenPath(Utf8Text(device), 0, kReadSharing, OPEN_EXISTING, 0);
  STORAGE_DEVICE_NUMBER number{};
  DWORD got = 0;
  if (!handle.IsOpen() ||
      !::DeviceIoControl(handle.Get(), IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number,
                         sizeof number, &got, nullptr) ||
      got < sizeof number) {
    return std::nullopt;
  }
  return number;
}

}  // namespace

std::string StorageDeviceOf(const std::string& path) {
  const std::wstring folder = VolumeFolderOf(path);
  if (folder.empty()) return {};
  if (const auto disk = DiskOf(folder)) {
    return "device " + std::to_string(disk->DeviceType) + " number " +
           std::to_string(disk->DeviceNumber);
  }
  // One reader per volume where the disk is not known.
  return ShownPath(folder);
}

unsigned UsableCores() {
  DWORD_PTR process = 0, system = 0;
  if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) || process == 0) return 1;
  return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
}

}  // namespace parvenel

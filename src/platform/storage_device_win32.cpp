#include <bit>
#include <vector>

#include "platform/storage_device.h"
#include "platform/win32_calls.h"

namespace parvenel {

std::string StorageDeviceOf(const std::string& path) {
  // The folder where the path's volume is mounted ("C:\", or a folder a volume is mounted in).
  std::vector<wchar_t> volume(32768);
  if (!::GetVolumePathNameW(WideText(path).c_str(), volume.data(),
                            static_cast<DWORD>(volume.size()))) {
    return {};
  }
  return Utf8Text(volume.data());
}

unsigned UsableCores() {
  DWORD_PTR process = 0, system = 0;
  if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) || process == 0) return 1;
  return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
}

}  // namespace parvenel

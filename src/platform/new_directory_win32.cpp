#include "platform/fault_hooks.h"
#include "platform/new_directory.h"
#include "platform/win32_calls.h"

namespace parvenel {

bool CreateNewDirectory(const std::string& path) {
  if (faults::Armed()) [[unlikely]]
    faults::StrikeIfDue(FileOperation::kCreateFolder, path);
  if (::CreateDirectoryW(SystemPath(path).c_str(), nullptr)) return true;
  const DWORD error = ::GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
  ThrowWin32Error(error, path);
}

}  // namespace parvenel

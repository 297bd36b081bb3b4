#include <algorithm>

#include "platform/fault_hooks.h"
#include "platform/win32_calls.h"

namespace parvenel::faults {

void CutShort(const File& file, size_t length) {
  const auto reader = reinterpret_cast<HANDLE>(file.Handle());
  LARGE_INTEGER position{};
  LARGE_INTEGER size;
  if (!::SetFilePointerEx(reader, position, &position, FILE_CURRENT) ||
      !::GetFileSizeEx(reader, &size)) {
    ThrowLastError(file.Path());
  }
  const int64_t wouldGet =
      std::min<int64_t>(static_cast<int64_t>(length), size.QuadPart - position.QuadPart);
  LARGE_INTEGER end;
  end.QuadPart = position.QuadPart + std::max<int64_t>(wouldGet, 0) / 2;
  // The reader's own handle may not write; readers let others write, so a writer of its own may.
  const UniqueHandle writer = OpenPath(file.Path(), GENERIC_WRITE, kReadSharing, OPEN_EXISTING, 0);
  if (!writer.IsOpen()) ThrowLastError(file.Path());
  if (!::SetFilePointerEx(writer.Get(), end, nullptr, FILE_BEGIN) ||
      !::SetEndOfFile(writer.Get())) {
    ThrowLastError(file.Path());
  }
}

}  // namespace parvenel::faults

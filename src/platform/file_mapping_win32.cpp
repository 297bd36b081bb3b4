#include <cerrno>

#include "platform/file_error.h"
#include "platform/file_mapping.h"

namespace parvenel {

// Windows keeps reading its files: nothing there is mapped.
bool FileMapping::Supported() { return false; }

int64_t FileMapping::Grain() { return 64 << 10; }

FileMapping FileMapping::Map(const File& file, int64_t, size_t) {
  ThrowSystemError(ENOSYS, file.Path());
}

FileMapping::FileMapping(FileMapping&& other) noexcept = default;

FileMapping& FileMapping::operator=(FileMapping&& other) noexcept = default;

FileMapping::~FileMapping() = default;

std::optional<size_t> ReadMapped(std::span<const FileMapping* const>, void (*read)(void*),
                                 void* context) {
  read(context);
  return std::nullopt;
}

}  // namespace parvenel

#include "platform/fault_hooks.h"
#include "platform/win32_calls.h"

namespace parvenel {

namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongSharePrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";
constexpr std::wstring_view kObjectPrefix = L"\\??\\";
constexpr std::wstring_view kSharePrefix = L"\\\\";

bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
  return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Forms that the system takes as they are, without its path rules.
bool IsLiteral(std::wstring_view path) {
  return path.starts_with(kLongPrefix) || path.starts_with(kDevicePrefix) ||
         path.starts_with(kObjectPrefix);
}

// CreateFileW opens the console for these names alone, in no folder.
bool IsConsoleName(std::wstring_view path) {
  return SameIgnoringCase(path, L"CONIN$") || SameIgnoringCase(path, L"CONOUT$");
}

// The absolute path by the system's own rules; a name that the system takes for a device comes
// back as "\\.\NUL", say. Empty when the system cannot make one.
std::wstring FullPathOf(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return {};
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    // Too small: `length` is the size needed, the closing null included.
    full.resize(length);
  }
}

std::wstring LongFormOf(std::wstring path) {
  if (path.empty() || IsLiteral(path) || IsConsoleName(path)) return path;
  std::wstring full = FullPathOf(path);
  // A device is found by its name; a path the system cannot take gives its error when used.
  if (full.empty() || full.starts_with(kDevicePrefix)) return path;
  if (full.starts_with(kLongPrefix)) return full;
  if (full.starts_with(kSharePrefix)) {
    return std::wstring(kLongSharePrefix).append(full, kSharePrefix.size());
  }
  return std::wstring(kLongPrefix).append(full);
}

}  // namespace

std::wstring SystemPath(std::string_view path) {
  std::wstring system = LongFormOf(WideText(path));
  if (faults::Armed()) [[unlikely]]
    faults::ReportSystemPath(Utf8Text(system));
  return system;
}

bool NamesADevice(std::string_view path) {
  const std::wstring wide = WideText(path);
  if (wide.starts_with(kDevicePrefix) || IsConsoleName(wide)) return true;
  return !IsLiteral(wide) && FullPathOf(wide).starts_with(kDevicePrefix);
}

std::string ShownPath(std::wstring_view systemPath) {
  if (systemPath.starts_with(kLongSharePrefix)) {
    return "\\\\" + Utf8Text(systemPath.substr(kLongSharePrefix.size()));
  }
  if (systemPath.starts_with(kLongPrefix)) return Utf8Text(systemPath.substr(kLongPrefix.size()));
  return Utf8Text(systemPath);
}

UniqueHandle OpenPath(std::string_view path, DWORD access, DWORD sharing, DWORD disposition,
                      DWORD flags) {
  return UniqueHandle(::CreateFileW(SystemPath(path).c_str(), access, sharing, nullptr, disposition,
                                    flags, nullptr));
}

UniqueHandle OpenToQuery(std::string_view path) {
  return OpenPath(path, 0, kReadSharing, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
}

}  // namespace parvenel

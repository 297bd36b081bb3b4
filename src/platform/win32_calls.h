// The rules of the Win32 implementation files, in one place: <windows.h>, texts as UTF-16,
// paths in the long form that every call taking a path is given, the sharing of the handles
// opened, handles closed by scope, and the system's errors as FileError. Only *_win32.cpp files
// (and the Windows-only tests) include this.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// <windows.h> names DeleteFileW so; the platform's own DeleteFile must keep its name.
#undef DeleteFile

#include <string>
#include <string_view>

namespace parvenel {

// UTF-8 text as UTF-16 for the system's wide calls; bytes that are no UTF-8 become U+FFFD.
std::wstring WideText(std::string_view text);
// UTF-16 text from the system as UTF-8; unpaired surrogates become U+FFFD.
std::string Utf8Text(std::wstring_view text);

// What a path is handed to the system's calls as, so that no length limit applies: made
// absolute (from the current folder and drive) with the system's own rules ("\" between the
// components, "." and ".." taken out, trailing dots and spaces dropped), behind "\\?\", or
// "\\?\UNC\" for a share. What needs no conversion goes as typed: a path already in a form the
// system takes literally ("\\?\...", "\\.\..."), and a name the system takes for a device (NUL,
// COM1, "nul.txt" where the system says so, the console's CONIN$ and CONOUT$). Empty stays empty.
// The paths that users see and errors name are never these.
std::wstring SystemPath(std::string_view path);
// Whether the system takes `path` for a device rather than a file (see SystemPath).
bool NamesADevice(std::string_view path);
// A path of the system's long form as a user writes it: "\\?\C:\a" as "C:\a", "\\?\UNC\s\a"
// as "\\s\a"; any other text as it is.
std::string ShownPath(std::wstring_view systemPath);

// What a handle opened here lets other programs do meanwhile. Readers, and handles that only ask,
// let them go on reading, writing, renaming and deleting (a deleted file's content stays until
// its last handle is closed); writers share nothing, as on the original platform.
inline constexpr DWORD kReadSharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
inline constexpr DWORD kWriteSharing = 0;

// A handle closed when it goes out of scope by `Close` (CloseHandle; FindClose for a search).
// Both of the system's "none" (null and INVALID_HANDLE_VALUE) hold nothing.
template <BOOL(WINAPI* Close)(HANDLE)>
class ScopedHandle {
 public:
  ScopedHandle() = default;
  explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
  ScopedHandle(ScopedHandle&& other) noexcept : handle_(other.Release()) {}
  ScopedHandle& operator=(ScopedHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ~ScopedHandle() { Reset(INVALID_HANDLE_VALUE); }

  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE Get() const { return handle_; }
  // Gives the handle up to the caller, who closes it.
  HANDLE Release() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle;
  }
  void Reset(HANDLE handle) {
    if (IsOpen()) Close(handle_);
    handle_ = handle;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};
using UniqueHandle = ScopedHandle<::CloseHandle>;
using UniqueSearch = ScopedHandle<::FindClose>;

// Opens what `path` names (CreateFileW on SystemPath), `flags` as CreateFileW takes them; not
// open when the system refuses, with the reason in GetLastError().
UniqueHandle OpenPath(std::string_view path, DWORD access, DWORD sharing, DWORD disposition,
                      DWORD flags);
// Opens what `path` names, links followed, only to ask about it: no access, so no sharing rule
// of anyone else's stands in the way; folders too.
UniqueHandle OpenToQuery(std::string_view path);

// The errno value nearest to a Win32 error code, 0 when none is near.
int ErrnoOf(DWORD error);

// Throws FileError with the system's text for `error` (in the user's language, without the
// closing full stop), `path`, and ErrnoOf(error).
[[noreturn]] void ThrowWin32Error(DWORD error, const std::string& path);
// The same for GetLastError().
[[noreturn]] void ThrowLastError(const std::string& path);

}  // namespace parvenel

// What the Win32 implementation files share at the system's edge: <windows.h>, paths as UTF-16
// text, and the system's errors as FileError. Only *_win32.cpp files include this.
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

// The errno value nearest to a Win32 error code, 0 when none is near.
int ErrnoOf(DWORD error);

// Throws FileError with the system's text for `error` (in the user's language, without the
// closing full stop), `path`, and ErrnoOf(error).
[[noreturn]] void ThrowWin32Error(DWORD error, const std::string& path);
// The same for GetLastError().
[[noreturn]] void ThrowLastError(const std::string& path);

}  // namespace parvenel

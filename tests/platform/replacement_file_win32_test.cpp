// What replacement_file.h does on Windows alone: a hidden named file until the commit, what the
// replaced file had besides its content, devices written in place, a target near the old limit
// of a path's length.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "handed_paths.h"
#include "platform/file_error.h"
#include "platform/replacement_file.h"
#include "platform/win32_calls.h"
#include "temp_dir.h"
// After <windows.h>, whose types it uses.
#include <sddl.h>

namespace parvenel {
namespace {

using test_support::FileSystemPath;
using test_support::ReadFile;
using test_support::SortedNames;
using test_support::TempDir;
using test_support::WriteFile;

DWORD AttributesOf(const std::string& path) {
  return ::GetFileAttributesW(FileSystemPath(path).c_str());
}

// The text form of a file's access rules.
std::wstring AccessRulesOf(const std::string& path) {
  std::vector<BYTE> descriptor(4096);
  DWORD needed = 0;
  wchar_t* text = nullptr;
  if (!::GetFileSecurityW(FileSystemPath(path).c_str(), DACL_SECURITY_INFORMATION,
                          descriptor.data(), static_cast<DWORD>(descriptor.size()), &needed) ||
      !::ConvertSecurityDescriptorToStringSecurityDescriptorW(
          descriptor.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr)) {
    ADD_FAILURE() << "no access rules for " << path << ": " << ::GetLastError();
    return {};
  }
  std::wstring rules = text;
  ::LocalFree(text);
  return rules;
}

// Rules that let only the system and this user in, as a private file has.
std::wstring PrivateAccessRules() {
  HANDLE token = nullptr;
  std::vector<BYTE> user(256);
  DWORD size = 0;
  wchar_t* sid = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token) ||
      !::GetTokenInformation(token, TokenUser, user.data(), static_cast<DWORD>(user.size()),
                             &size) ||
      !::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sid)) {
    ADD_FAILURE() << "no user: " << ::GetLastError();
    return {};
  }
  ::CloseHandle(token);
  const std::wstring rules = L"D:(A;;FA;;;SY)(A;;FA;;;" + std::wstring(sid) + L")";
  ::LocalFree(sid);
  return rules;
}

void SetAccessRules(const std::string& path, const std::wstring& rules) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(rules.c_str(), SDDL_REVISION_1,
                                                                     &descriptor, nullptr));
  EXPECT_TRUE(
      ::SetFileSecurityW(FileSystemPath(path).c_str(), DACL_SECURITY_INFORMATION, descriptor));
  ::LocalFree(descriptor);
}

class WindowsReplacementFile : public ::testing::Test {
 protected:
  TempDir dir;
  const std::string path = dir / "out";
};

TEST_F(WindowsReplacementFile, TheContentIsAHiddenFileBesideTheTargetUntilTheCommit) {
  WriteFile(path, "old");
  for (const bool commit : {false, true}) {
    ReplacementFile file(path);
    file.Stream().Write("new", 3);
    const std::vector<std::string> names = SortedNames(dir.Path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].rfind(".out.parvenel-", 0), 0u) << names[0];
    EXPECT_NE(AttributesOf(dir / names[0]) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(ReadFile(path), "old");
    if (commit) file.Commit();
  }
  EXPECT_EQ(SortedNames(dir.Path()), std::vector<std::string>{"out"});
  EXPECT_EQ(ReadFile(path), "new");
  EXPECT_EQ(AttributesOf(path) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(WindowsReplacementFile, TheContentTakesTheReplacedFilesAttributes) {
  WriteFile(path, "old");
  ASSERT_TRUE(::SetFileAttributesW(FileSystemPath(path).c_str(),
                                   FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  ReplacementFile file(path);
  file.Stream().Write("new", 3);
  file.Commit();
  EXPECT_EQ(ReadFile(path), "new");
  EXPECT_EQ(AttributesOf(path) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  ::SetFileAttributesW(FileSystemPath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsReplacementFile, AReadOnlyFileIsRefusedBeforeAnythingIsWritten) {
  WriteFile(path, "old");
  ASSERT_TRUE(::SetFileAttributesW(FileSystemPath(path).c_str(), FILE_ATTRIBUTE_READONLY));
  try {
    ReplacementFile file(path);
    ADD_FAILURE() << "opened";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Path(), path);
  }
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(SortedNames(dir.Path()), std::vector<std::string>{"out"});
  ::SetFileAttributesW(FileSystemPath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsReplacementFile, TheContentTakesTheReplacedFilesAccessRules) {
  WriteFile(path, "old");
  SetAccessRules(path, PrivateAccessRules());
  const std::wstring kept = AccessRulesOf(path);
  WriteFile(dir / "plain", "");
  ASSERT_NE(AccessRulesOf(dir / "plain"), kept) << "the folder gives new files the same rules";

  ReplacementFile file(path);
  file.Stream().Write("new", 3);
  file.Commit();
  EXPECT_EQ(ReadFile(path), "new");
  EXPECT_EQ(AccessRulesOf(path), kept);
}

TEST_F(WindowsReplacementFile, ATargetJustUnderTheOldLimitIsReplacedThroughItsLongForm) {
  // The temporary name beside it adds 17 characters and goes past the 260 of the old limit.
  const std::string target = dir / std::string(249 - dir.Path().size(), 't');
  ASSERT_EQ(target.size(), 250u);
  WriteFile(target, "old");
  test_support::HandedPaths handedPaths;
  ReplacementFile file(target);
  file.Stream().Write("new", 3);
  file.Commit();
  EXPECT_EQ(ReadFile(target), "new");
  const std::vector<std::string> handed = handedPaths.Paths();
  EXPECT_TRUE(std::any_of(handed.begin(), handed.end(), [](const std::string& systemPath) {
    return systemPath.size() > MAX_PATH && systemPath.find(".parvenel-") != std::string::npos &&
           systemPath.starts_with("\\\\?\\");
  }));
}

TEST_F(WindowsReplacementFile, ADeviceIsWrittenInPlace) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(FileSystemPath(dir.Path()));
  // Trailing dots and spaces go, as the system drops them.
  for (const char* device : {"NUL", "nul", "\\\\.\\NUL", "NUL ", "nul.", "NUL.txt"}) {
    ReplacementFile null(device);
    null.Stream().Write("nothing", 7);
    null.Commit();
  }
  std::filesystem::current_path(before);
  // Windows 11 takes "NUL.txt" for a file's name; the systems before it for the device.
  const bool extensionNamesAFile = !NamesADevice("NUL.txt");
  EXPECT_EQ(SortedNames(dir.Path()),
            extensionNamesAFile ? std::vector<std::string>{"NUL.txt"} : std::vector<std::string>{});
}

}  // namespace
}  // namespace parvenel

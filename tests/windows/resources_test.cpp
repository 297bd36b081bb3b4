// The resources of the built programs, read back from the files: the manifest as the system
// takes it (its activation context), the version and the icon.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32_calls.h"
#include "version.h"

namespace parvenel {
namespace {

constexpr wchar_t kWindowsSettings2016[] = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";
constexpr wchar_t kWindowsSettings2005[] = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";

// Windows 7, 8, 8.1, and 10 and 11.
const GUID kSupportedSystems[] = {
    {0x35138b9a, 0x5d96, 0x4fbd, {0x8e, 0x2d, 0xa2, 0x44, 0x02, 0x25, 0xf9, 0x3a}},
    {0x4a2f28e3, 0x53b9, 0x4441, {0xba, 0x9c, 0xd6, 0x9d, 0x4a, 0x4a, 0x6e, 0x38}},
    {0x1f676c76, 0x80e1, 0x4239, {0x95, 0xbb, 0x83, 0xd0, 0xf6, 0xd0, 0xda, 0x78}},
    {0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}},
};

struct Program {
  const char* path;
  const char* fileName;
  bool window;
};

// The manifest of `program` as the system reads it when it starts the program.
class Manifest {
 public:
  explicit Manifest(const std::wstring& program) {
    ACTCTXW context{};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = program.c_str();
    context.lpResourceName = MAKEINTRESOURCEW(1);
    context_ = ::CreateActCtxW(&context);
  }
  ~Manifest() {
    if (IsRead()) ::ReleaseActCtx(context_);
  }
  Manifest(const Manifest&) = delete;
  Manifest& operator=(const Manifest&) = delete;

  bool IsRead() const { return context_ != INVALID_HANDLE_VALUE; }

  // A setting of <windowsSettings>; empty when there is none.
  std::wstring Setting(const wchar_t* ns, const wchar_t* name) const {
    wchar_t value[64] = {};
    SIZE_T written = 0;
    if (!::QueryActCtxSettingsW(0, context_, ns, name, value, std::size(value), &written))
      return {};
    return value;
  }

  std::vector<GUID> SupportedSystems() const {
    std::vector<BYTE> buffer(4096);
    SIZE_T written = 0;
    if (!::QueryActCtxW(0, context_, nullptr, CompatibilityInformationInActivationContext,
                        buffer.data(), buffer.size(), &written)) {
      return {};
    }
    // A count, then the elements: since Windows 10 1903 (and in Wine) each with the highest
    // version tested, 8-aligned; before it without.
    DWORD count = 0;
    std::memcpy(&count, buffer.data(), sizeof count);
    const bool tested = count > 0 && written >= 8 + count * 32;
    const size_t first = tested ? 8 : 4;
    const size_t stride = tested ? 32 : 20;
    std::vector<GUID> systems;
    for (DWORD i = 0; i < count; ++i) {
      GUID id;
      ACTCTX_COMPATIBILITY_ELEMENT_TYPE type;
      std::memcpy(&id, buffer.data() + first + i * stride, sizeof id);
      std::memcpy(&type, buffer.data() + first + i * stride + sizeof id, sizeof type);
      if (type == ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS) systems.push_back(id);
    }
    return systems;
  }

  ACTCTX_REQUESTED_RUN_LEVEL RunLevel() const {
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION information{};
    SIZE_T written = 0;
    if (!::QueryActCtxW(0, context_, nullptr, RunlevelInformationInActivationContext, &information,
                        sizeof information, &written)) {
      return ACTCTX_RUN_LEVEL_UNSPECIFIED;
    }
    return information.RunLevel;
  }

  // Whether the program's calls of comctl32.dll reach the common controls of version 6.
  bool TakesCommonControls6() const {
    ULONG_PTR cookie = 0;
    if (!::ActivateActCtx(context_, &cookie)) return false;
    ACTCTX_SECTION_KEYED_DATA data{};
    data.cbSize = sizeof data;
    const bool redirected =
        ::FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                   L"comctl32.dll", &data) != 0;
    ::DeactivateActCtx(0, cookie);
    return redirected;
  }

 private:
  HANDLE context_ = INVALID_HANDLE_VALUE;
};

// A string of the program's version information, in its Chinese block.
std::wstring VersionString(const std::wstring& program, const wchar_t* name) {
  DWORD ignored = 0;
  std::vector<BYTE> information(::GetFileVersionInfoSizeW(program.c_str(), &ignored));
  if (information.empty() ||
      !::GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(information.size()),
                             information.data())) {
    return {};
  }
  void* value = nullptr;
  UINT length = 0;
  const std::wstring key = std::wstring(L"\\StringFileInfo\\080404B0\\") + name;
  if (!::VerQueryValueW(information.data(), key.c_str(), &value, &length)) return {};
  return static_cast<const wchar_t*>(value);
}

bool HasAnIcon(const std::wstring& program) {
  const HMODULE module = ::LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) return false;
  bool found = false;
  ::EnumResourceNamesW(
      module, MAKEINTRESOURCEW(14),  // RT_GROUP_ICON
      [](HMODULE, LPCWSTR, LPWSTR, LONG_PTR found) {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
      },
      reinterpret_cast<LONG_PTR>(&found));
  ::FreeLibrary(module);
  return found;
}

class ProgramResources : public ::testing::TestWithParam<Program> {
 protected:
  const std::wstring program = WideText(GetParam().path);
};

TEST_P(ProgramResources, TheManifestAsksForWhatTheProgramNeedsAndLeavesDpiToQt) {
  const Manifest manifest(program);
  ASSERT_TRUE(manifest.IsRead()) << ::GetLastError();
  EXPECT_EQ(manifest.Setting(kWindowsSettings2016, L"longPathAware"), L"true");
  EXPECT_EQ(manifest.RunLevel(), ACTCTX_RUN_LEVEL_AS_INVOKER);
  const std::vector<GUID> systems = manifest.SupportedSystems();
  ASSERT_EQ(systems.size(), std::size(kSupportedSystems));
  for (size_t i = 0; i < systems.size(); ++i) {
    EXPECT_TRUE(IsEqualGUID(systems[i], kSupportedSystems[i])) << i;
  }
  EXPECT_EQ(manifest.TakesCommonControls6(), GetParam().window);
  // Qt sets the awareness itself, which a manifest's would make fail.
  EXPECT_EQ(manifest.Setting(kWindowsSettings2005, L"dpiAware"), L"");
  EXPECT_EQ(manifest.Setting(kWindowsSettings2016, L"dpiAwareness"), L"");
}

TEST_P(ProgramResources, TheFileCarriesTheIconAndTheVersion) {
  EXPECT_TRUE(HasAnIcon(program));
  EXPECT_EQ(VersionString(program, L"FileVersion"), WideText(kVersionText));
  EXPECT_EQ(VersionString(program, L"OriginalFilename"), WideText(GetParam().fileName));
}

const Program kPrograms[] = {
#ifdef PARVENEL_WINDOW_PATH
    {PARVENEL_WINDOW_PATH, "parvenel.exe", true},
#endif
    {PARVENEL_CLI_PATH, "parvenel-cli.exe", false},
};
INSTANTIATE_TEST_SUITE_P(Programs, ProgramResources, ::testing::ValuesIn(kPrograms));

}  // namespace
}  // namespace parvenel

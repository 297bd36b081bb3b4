#include <stdexcept>

#include "platform/win32_calls.h"
#include "run_cli.h"
#include "temp_dir.h"

namespace parvenel::test_support {

namespace {

// One argument as the C runtime splits a command line back: quoted, with backslashes doubled
// only where they precede a quote.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

// A handle the child inherits, on a file opened with `disposition`.
HANDLE InheritedFile(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const HANDLE handle =
      ::CreateFileW(WideText(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                    disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
  return handle;
}

}  // namespace

CommandResult RunCommand(const std::string& program, const std::vector<std::string>& arguments,
                         const CommandOptions& options) {
  TempDir capture;
  const std::string outPath = capture / "out";
  const std::string errPath = capture / "err";

  std::wstring commandLine = Quoted(WideText(program));
  for (const std::string& argument : arguments) commandLine += L" " + Quoted(WideText(argument));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = InheritedFile("NUL", GENERIC_READ, OPEN_EXISTING);
  startup.hStdOutput = InheritedFile(outPath, GENERIC_WRITE, CREATE_ALWAYS);
  startup.hStdError = options.MergeStreams ? startup.hStdOutput
                                           : InheritedFile(errPath, GENERIC_WRITE, CREATE_ALWAYS);
  const std::wstring workingDirectory = WideText(options.WorkingDirectory);
  PROCESS_INFORMATION child{};
  const bool started =
      ::CreateProcessW(WideText(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                       nullptr, workingDirectory.empty() ? nullptr : workingDirectory.c_str(),
                       &startup, &child) != 0;
  ::CloseHandle(startup.hStdInput);
  ::CloseHandle(startup.hStdOutput);
  if (!options.MergeStreams) ::CloseHandle(startup.hStdError);
  if (!started) throw std::runtime_error("cannot start " + program);

  ::WaitForSingleObject(child.hProcess, INFINITE);
  DWORD exitCode = 0;
  ::GetExitCodeProcess(child.hProcess, &exitCode);
  ::CloseHandle(child.hThread);
  ::CloseHandle(child.hProcess);
  CommandResult result;
  result.ExitStatus = static_cast<int>(exitCode);
  result.Out = ReadFile(outPath);
  if (!options.MergeStreams) result.Err = ReadFile(errPath);
  return result;
}

}  // namespace parvenel::test_support

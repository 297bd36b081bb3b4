#include <string_view>

#include "platform/win32_calls.h"
#include "wildcard_arguments.h"

namespace parvenel::cli {

namespace {

constexpr std::string_view kTextOption = "--text";
constexpr std::string_view kTextOptionWithValue = "--text=";

// Where the argument's last component starts: after its last separator, or after the drive of
// "C:name", a name in that drive's current folder.
size_t LastComponentStart(std::string_view argument) {
  const size_t separator = argument.find_last_of("\\/");
  if (separator != std::string_view::npos) return separator + 1;
  return argument.size() >= 2 && argument[1] == ':' ? 2 : 0;
}

// The names the system matches to `pattern`, behind its folder part as typed.
std::vector<std::string> MatchesOf(const std::string& pattern) {
  const size_t nameStart = LastComponentStart(pattern);
  const std::string folder = pattern.substr(0, nameStart);
  // The folder in the long form; the last component as typed, whose rules ("*.", "*.*") are
  // the system's matcher's.
  std::wstring search = SystemPath(folder.empty() ? "." : folder);
  if (!search.ends_with(L'\\')) search += L'\\';
  search += WideText(std::string_view(pattern).substr(nameStart));
  WIN32_FIND_DATAW found;
  const UniqueSearch matches(::FindFirstFileExW(search.c_str(), FindExInfoBasic, &found,
                                                FindExSearchNameMatch, nullptr, 0));
  std::vector<std::string> names;
  if (!matches.IsOpen()) return names;
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(folder + Utf8Text(name));
  } while (::FindNextFileW(matches.Get(), &found));
  return names;
}

bool IsPattern(std::string_view argument) {
  return argument.find_first_of("*?", LastComponentStart(argument)) != std::string_view::npos;
}

}  // namespace

std::vector<std::string> ExpandWildcards(const std::vector<std::string>& arguments) {
  std::vector<std::string> expanded;
  bool optionsEnded = false;
  bool textNext = false;
  for (size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    const bool text = textNext || (!optionsEnded && argument.starts_with(kTextOptionWithValue));
    textNext = false;
    if (!text && !optionsEnded) {
      textNext = argument == kTextOption;
      optionsEnded = argument == "--";
    }
    std::vector<std::string> names;
    if (index > 0 && !text && IsPattern(argument)) names = MatchesOf(argument);
    if (names.empty()) {
      expanded.push_back(argument);
    } else {
      expanded.insert(expanded.end(), names.begin(), names.end());
    }
  }
  return expanded;
}

}  // namespace parvenel::cli

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli_main.h"
#include "console_lines.h"
#include "platform/win32_calls.h"
#include "wildcard_arguments.h"

// Windows hands the arguments over in UTF-16 (to wmain, with -municode), as typed: no shell has
// expanded their wildcards. The program takes them in UTF-8, as every text inside it.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> typed;
  for (int i = 0; i < argc; ++i) typed.push_back(parvenel::Utf8Text(argv[i]));
  std::vector<std::string> arguments = parvenel::cli::ExpandWildcards(typed);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);

  // The same bytes as on the other systems in a file or a pipe: "\n" ends every line. A console
  // is written in UTF-16 instead, with its code page left as it is.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  const parvenel::cli::ConsoleStreams console;
  return parvenel::cli::Main(static_cast<int>(arguments.size()), pointers.data());
}

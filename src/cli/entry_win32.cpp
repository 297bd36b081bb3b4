#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli_main.h"
#include "platform/win32_calls.h"

// Windows hands the arguments over in UTF-16 (to wmain, with -municode); the program takes them
// in UTF-8 as every text inside it. The console shows UTF-8 while the program runs.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(parvenel::Utf8Text(argv[i]));
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);

  const UINT consoleCodePage = ::GetConsoleOutputCP();
  ::SetConsoleOutputCP(CP_UTF8);
  // The same bytes as on the other systems, in a console or a file: "\n" ends every line.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  const int status = parvenel::cli::Main(argc, pointers.data());
  if (consoleCodePage != 0) ::SetConsoleOutputCP(consoleCodePage);
  return status;
}

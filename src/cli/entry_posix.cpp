#include "cli_main.h"

// POSIX hands the arguments over as the bytes they were typed in, UTF-8 in a UTF-8 locale.
int main(int argc, char** argv) { return parvenel::cli::Main(argc, argv); }

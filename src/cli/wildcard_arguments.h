// The command line's arguments with their wildcards expanded as Windows programs expand them
// for themselves, since no shell there does it for them.
#pragma once

#include <string>
#include <vector>

namespace parvenel::cli {

// `arguments` (the program's name first, which is left alone) with each argument whose last
// component holds "*" or "?" replaced by the names that the system matches to it (FindFirstFileW,
// with its rules: "*.*" is every name, the short names match too), "." and ".." left out, in the
// order the folder lists them, spelt as the system spells them, behind the argument's folder
// part as typed. An argument that matches nothing is kept as written, so that the error names
// it; a wildcard in a folder component is no pattern. Quotes do not keep an argument from being
// expanded (the program never sees them); the value of --text does: it is a text, not a name.
std::vector<std::string> ExpandWildcards(const std::vector<std::string>& arguments);

}  // namespace parvenel::cli

// The command line's wildcards on Windows, expanded by the program as Windows programs do.
#include "wildcard_arguments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "temp_dir.h"

namespace parvenel::cli {
namespace {

using test_support::FileSystemPath;
using test_support::TempDir;
using test_support::WriteFile;

using Arguments = std::vector<std::string>;

// The expansion's names in their order; the folder lists them in its own.
Arguments Sorted(Arguments arguments) {
  std::sort(arguments.begin() + 1, arguments.end());
  return arguments;
}

class WildcardArguments : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.bin", "b.bin", "Ωж.bin", "notes.txt"}) WriteFile(dir / name, "");
    std::filesystem::create_directory(FileSystemPath(dir / "folder.bin"));
    std::filesystem::current_path(FileSystemPath(dir.Path()));
  }
  void TearDown() override { std::filesystem::current_path(before); }

  TempDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
};

TEST_F(WildcardArguments, APatternInTheLastComponentBecomesTheNamesItMatches) {
  const struct {
    Arguments typed;
    Arguments expanded;
  } cases[] = {
      {{"cli", "md5", "*.bin"}, {"cli", "md5", "a.bin", "b.bin", "folder.bin", "Ωж.bin"}},
      {{"cli", "md5", "?.BIN", "notes.txt"}, {"cli", "md5", "a.bin", "b.bin", "notes.txt"}},
      // The folder part as typed, the names as the system spells them.
      {{"cli", dir.Path() + "/NOTES.*"}, {"cli", dir.Path() + "/notes.txt"}},
      {{"cli", "C:*.txt"}, {"cli", "C:notes.txt"}},
      // No "." or "..".
      {{"cli", "*"}, {"cli", "a.bin", "b.bin", "folder.bin", "notes.txt", "Ωж.bin"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sorted(ExpandWildcards(c.typed)), Sorted(c.expanded)) << c.typed.back();
  }
}

TEST_F(WildcardArguments, WhatIsNoPatternOrMatchesNothingStaysAsTyped) {
  for (const Arguments& typed : std::vector<Arguments>{
           {"*.bin", "missing*.iso"},          // the program's name; nothing to match
           {"cli", "fol*/a.bin", "a.bin"},     // a wildcard in a folder component
           {"cli", "md5", "--text", "*.bin"},  // a text
           {"cli", "md5", "--text=*.bin"},
       }) {
    EXPECT_EQ(ExpandWildcards(typed), typed) << typed[1];
  }
  // After "--", "--text" is a file's name like any other.
  EXPECT_EQ(Sorted(ExpandWildcards({"cli", "md5", "--", "--text", "?.bin"})),
            Sorted({"cli", "md5", "--", "--text", "a.bin", "b.bin"}));
}

}  // namespace
}  // namespace parvenel::cli

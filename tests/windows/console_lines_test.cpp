// What reaches a Windows console from the command line's streams: whole lines of UTF-16, however
// the bytes are written.
#include "console_lines.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace parvenel::cli {
namespace {

class ConsoleLines : public ::testing::Test {
 protected:
  std::vector<std::wstring> writes;
  bool consoleWorks = true;
  ConsoleLineBuffer buffer{[this](std::wstring_view text) {
    writes.emplace_back(text);
    return consoleWorks;
  }};
  std::ostream stream{&buffer};
};

TEST_F(ConsoleLines, ALineWrittenAByteAtATimeReachesTheConsoleWhole) {
  const std::string line = "文件分割成功 Ωж 😀\n";
  for (size_t i = 0; i + 1 < line.size(); ++i) stream.put(line[i]);
  EXPECT_TRUE(writes.empty());
  stream.put('\n');
  EXPECT_EQ(writes, std::vector<std::wstring>{L"文件分割成功 Ωж 😀\n"});
}

TEST_F(ConsoleLines, LinesGoAtTheirEndAndTheRestAtAFlush) {
  stream << "一\n二\n三";
  EXPECT_EQ(writes, std::vector<std::wstring>{L"一\n二\n"});
  // The progress line, which has no end: all of it, but for a character not yet whole.
  stream << "\r3/4 pieces \xE6\x96" << std::flush;
  stream << "\x87\n";
  EXPECT_EQ(writes, (std::vector<std::wstring>{L"一\n二\n", L"三\r3/4 pieces ", L"文\n"}));
}

TEST_F(ConsoleLines, AnEndlessLineIsHandedOnInBoundedPieces) {
  constexpr size_t kEndless = 200 * 1024;
  for (size_t i = 0; i < kEndless; ++i) stream.put('x');
  ASSERT_EQ(writes.size(), 3u);
  for (const std::wstring& write : writes) EXPECT_EQ(write, std::wstring(64 * 1024, L'x'));
}

TEST_F(ConsoleLines, AConsoleThatFailsFailsTheStream) {
  consoleWorks = false;
  stream << "lost\n";
  EXPECT_TRUE(stream.bad());
}

}  // namespace
}  // namespace parvenel::cli

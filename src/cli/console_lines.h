// The command line's output on a Windows console: whole lines of UTF-16 through WriteConsoleW, so
// that the console shows every character whatever its code page, which is never changed. Output
// that is redirected stays the UTF-8 bytes the program writes.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace parvenel::cli {

// A stream buffer that takes UTF-8 and hands it to `write` as UTF-16: each time a line ends,
// the lines ended so far; on a flush (the progress line has no end), all that is written but for
// an unfinished character; and whatever is complete when 64 KiB wait without a line's end.
// `write` returns false when it fails, which fails the stream.
class ConsoleLineBuffer : public std::streambuf {
 public:
  explicit ConsoleLineBuffer(std::function<bool(std::wstring_view text)> write);
  ~ConsoleLineBuffer() override;
  ConsoleLineBuffer(const ConsoleLineBuffer&) = delete;
  ConsoleLineBuffer& operator=(const ConsoleLineBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  // Hands over the first `length` bytes of what waits.
  bool Hand(size_t length);

  std::function<bool(std::wstring_view)> write_;
  std::string waiting_;
};

// While it lives, std::cout and std::cerr write through a ConsoleLineBuffer to the console where
// their handle is one (std::cerr a line at a time, no longer a piece at a time); a redirected
// stream is left as it was. Flushes and puts the streams back as they were on destruction.
class ConsoleStreams {
 public:
  ConsoleStreams();
  ~ConsoleStreams();
  ConsoleStreams(const ConsoleStreams&) = delete;
  ConsoleStreams& operator=(const ConsoleStreams&) = delete;

 private:
  struct TakenOver {
    std::ostream* Stream;
    std::streambuf* Previous;
    std::ios_base::fmtflags PreviousFlags;
    std::unique_ptr<ConsoleLineBuffer> Buffer;
  };
  void TakeOver(std::ostream& stream, unsigned long standardHandle);

  std::vector<TakenOver> taken_;
};

}  // namespace parvenel::cli

#include <algorithm>
#include <iostream>

#include "console_lines.h"
#include "platform/win32_calls.h"

namespace parvenel::cli {

namespace {

// Enough for any line in one piece, and what a flush holds at most.
constexpr size_t kMostWaiting = 64 * 1024;
// WriteConsoleW takes less than 64 KiB in one call on older systems.
constexpr size_t kMostPerWrite = 8 * 1024;

// The length of `text` without an unfinished UTF-8 sequence at its end.
size_t CompleteLength(std::string_view text) {
  for (size_t back = 1; back <= std::min<size_t>(4, text.size()); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? text.size() - back : text.size();
  }
  return text.size();
}

bool WriteToConsole(HANDLE console, std::wstring_view text) {
  while (!text.empty()) {
    size_t count = std::min(text.size(), kMostPerWrite);
    // A surrogate pair stays in one call.
    if (count < text.size() && IS_HIGH_SURROGATE(text[count - 1])) --count;
    DWORD written = 0;
    if (!::WriteConsoleW(console, text.data(), static_cast<DWORD>(count), &written, nullptr) ||
        written == 0) {
      return false;
    }
    text.remove_prefix(written);
  }
  return true;
}

}  // namespace

ConsoleLineBuffer::ConsoleLineBuffer(std::function<bool(std::wstring_view text)> write)
    : write_(std::move(write)) {}

ConsoleLineBuffer::~ConsoleLineBuffer() { sync(); }

ConsoleLineBuffer::int_type ConsoleLineBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char character = traits_type::to_char_type(c);
  return xsputn(&character, 1) == 1 ? c : traits_type::eof();
}

std::streamsize ConsoleLineBuffer::xsputn(const char* text, std::streamsize count) {
  const std::string_view added(text, static_cast<size_t>(count));
  waiting_.append(added);
  const size_t lastLineEnd = added.rfind('\n');
  bool handed = true;
  if (lastLineEnd != std::string_view::npos) {
    handed = Hand(waiting_.size() - added.size() + lastLineEnd + 1);
  } else if (waiting_.size() >= kMostWaiting) {
    handed = Hand(CompleteLength(waiting_));
  }
  return handed ? count : 0;
}

int ConsoleLineBuffer::sync() { return Hand(CompleteLength(waiting_)) ? 0 : -1; }

bool ConsoleLineBuffer::Hand(size_t length) {
  if (length == 0) return true;
  const bool written = write_(WideText(std::string_view(waiting_).substr(0, length)));
  waiting_.erase(0, length);
  return written;
}

ConsoleStreams::ConsoleStreams() {
  TakeOver(std::cout, STD_OUTPUT_HANDLE);
  TakeOver(std::cerr, STD_ERROR_HANDLE);
}

ConsoleStreams::~ConsoleStreams() {
  for (TakenOver& taken : taken_) {
    taken.Stream->flush();
    taken.Stream->rdbuf(taken.Previous);
    taken.Stream->flags(taken.PreviousFlags);
  }
}

void ConsoleStreams::TakeOver(std::ostream& stream, unsigned long standardHandle) {
  const HANDLE handle = ::GetStdHandle(standardHandle);
  DWORD mode = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(handle, &mode)) {
    return;
  }
  auto buffer = std::make_unique<ConsoleLineBuffer>(
      [handle](std::wstring_view text) { return WriteToConsole(handle, text); });
  stream.flush();
  const std::ios_base::fmtflags flags = stream.flags();
  // Whole lines for the error stream too: each of its writes ends a line or flushes, and the
  // output is still flushed before it (their tie).
  stream.unsetf(std::ios_base::unitbuf);
  taken_.push_back({&stream, stream.rdbuf(buffer.get()), flags, std::move(buffer)});
}

}  // namespace parvenel::cli

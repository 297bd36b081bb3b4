#include <iconv.h>

#include <string>

#include "ui/names/gb18030_text.h"

namespace parvenel::ui {

namespace {

// The conversion's state, closed when it goes out of scope.
class Gb18030Converter {
 public:
  Gb18030Converter() : descriptor_(iconv_open("UTF-8", "GB18030")) {}
  ~Gb18030Converter() {
    if (IsOpen()) iconv_close(descriptor_);
  }
  Gb18030Converter(const Gb18030Converter&) = delete;
  Gb18030Converter& operator=(const Gb18030Converter&) = delete;

  bool IsOpen() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Descriptor() const { return descriptor_; }

 private:
  iconv_t descriptor_;
};

}  // namespace

std::optional<std::string> Gb18030ToUtf8(std::string_view bytes) {
  // glibc's converter, which every Debian system carries; without it names show as before.
  const Gb18030Converter converter;
  if (!converter.IsOpen()) return std::nullopt;
  std::string input(bytes);
  // A character of one byte stays one; of two, up to three in UTF-8; of four, four.
  std::string output(bytes.size() * 3 / 2 + 4, '\0');
  char* in = input.data();
  size_t inLeft = input.size();
  char* out = output.data();
  size_t outLeft = output.size();
  // Fails on an invalid sequence (EILSEQ) and on one cut short at the end (EINVAL).
  if (iconv(converter.Descriptor(), &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
    return std::nullopt;
  }
  output.resize(output.size() - outLeft);
  return output;
}

}  // namespace parvenel::ui

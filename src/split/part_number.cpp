#include "part_number.h"

namespace parvenel {

std::string PadLeftZeros(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return text;
  return std::string(static_cast<size_t>(width) - text.size(), '0') + text;
}

std::string PartNumberText(int32_t count, int32_t number) {
  const int width = count < 100 ? 2 : count < 1000 ? 3 : count < 10000 ? 4 : count < 100000 ? 5 : 8;
  return PadLeftZeros(std::to_string(number), width);
}

}  // namespace parvenel

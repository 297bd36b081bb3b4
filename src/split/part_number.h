// The numbers in piece names: "Part01", "Part001"..., as wide as the piece count asks.
#pragma once

#include <cstdint>
#include <string>

namespace parvenel {

// Prepends "0" while `text` is shorter than `width`; a longer text is returned unchanged.
std::string PadLeftZeros(const std::string& text, int width);

// `number` in decimal, padded to the width for `count` pieces: 2 below 100 (also 0 and
// negative counts), 3 up to 999, 4 up to 9,999, 5 up to 99,999, else 8.
std::string PartNumberText(int32_t count, int32_t number);

}  // namespace parvenel

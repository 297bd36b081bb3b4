// The vector kernels of the lanes, each in a file of its own compiled for its instruction set; only
// md5_lanes.cpp calls them, and only on a CPU that has that set.
#pragma once

#include <cstddef>
#include <cstdint>

namespace parvenel::md5_lanes {

// Eight lanes (AVX2), one group or two.
void FoldAvx2(uint32_t* const chains[], const uint8_t* const data[], size_t blocks);
void FoldAvx2Twice(uint32_t* const chains[], const uint8_t* const data[], size_t blocks);
// Sixteen lanes (AVX-512F), one group or two.
void FoldAvx512(uint32_t* const chains[], const uint8_t* const data[], size_t blocks);
void FoldAvx512Twice(uint32_t* const chains[], const uint8_t* const data[], size_t blocks);

}  // namespace parvenel::md5_lanes

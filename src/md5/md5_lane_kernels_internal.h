// The vector kernels of the lanes, each in a file of its own compiled for its instruction set; only
// md5_lanes.cpp calls them, and only on a CPU that has that set.
#pragma once

#include <cstddef>
#include <cstdint>

namespace parvenel::md5_lanes {

// Fold functions (md5_lanes.h) of 8 lanes a group (AVX2), made for 1, 2 and 3 groups, and of
// 16 lanes a group (AVX-512F), made for 1 and 2.
template <int kGroups>
void FoldAvx2(uint32_t* const chains[], const uint8_t* const data[], size_t blocks);
template <int kGroups>
void FoldAvx512(uint32_t* const chains[], const uint8_t* const data[], size_t blocks);

}  // namespace parvenel::md5_lanes

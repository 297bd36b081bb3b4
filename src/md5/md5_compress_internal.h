// The MD5 compression function over a run of blocks, for the units that keep their own chaining
// values (the lanes' scalar kernel) rather than a whole Md5State.
#pragma once

#include <cstddef>
#include <cstdint>

namespace parvenel {

// Folds `blocks` consecutive 64-byte blocks at `data` into the chaining values A, B, C, D, which
// stay in registers from one block to the next.
void Md5Compress(uint32_t chain[4], const uint8_t* data, size_t blocks);

}  // namespace parvenel

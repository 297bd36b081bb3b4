// Many independent MD5 computations advanced together, one in each lane of the CPU's vector
// registers: one stream of MD5 waits on every step it takes, many streams keep the core busy.
// The whole blocks go through the lanes; what is left of a stream, the last partial block and the
// padding, is finished by Md5Feed and Md5Finish.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "md5/md5.h"

namespace parvenel {

// The widest kernel's lanes: two groups of sixteen.
inline constexpr size_t kMaxMd5Lanes = 32;

// The vector instructions that the CPU has and the system saves across thread switches.
struct Md5CpuFeatures {
  bool Avx2 = false;
  bool Avx512f = false;
};

// What this CPU offers, asked of the CPU itself (CPUID and the system's enabled register state).
Md5CpuFeatures DetectMd5CpuFeatures();

// Folds `blocks` whole blocks from each of `Lanes` streams into their chaining values. The chains
// and the data are given per lane; every lane must have a chain and data.
using Md5FoldFunction = void(uint32_t* const chains[], const uint8_t* const data[], size_t blocks);

struct Md5LaneKernel {
  const char* Name;
  size_t Lanes;
  // Bytes hashed per unit of core time with every lane in use, against one scalar stream's 1.0:
  // the mean of bench/md5_bench's four layouts of the lanes' bytes (in the core's caches or
  // beyond them, at one offset of a page or staggered) on an Intel Xeon of the Sapphire Rapids
  // class.
  double Speed;
  Md5FoldFunction* Fold;
};

// One stream in a lane: its state, which has been fed whole blocks only (its buffer is empty), and
// the place of the next whole blocks to fold into it.
struct Md5Lane {
  Md5State* State;
  const uint8_t* Blocks;
};

// The kernels a CPU can run, and the choice among them for a number of streams.
class Md5Kernels {
 public:
  // The scalar kernel always; the AVX2 ones (one, two and three groups of 8 lanes) and the
  // AVX-512F ones (one and two groups of 16) where `features` allow them.
  explicit Md5Kernels(Md5CpuFeatures features = DetectMd5CpuFeatures());

  // The kernel that hashes `streams` streams ready at once in the least core time: the scalar
  // one for a single stream, the widest for many. Fewer streams than its lanes leave lanes idle.
  const Md5LaneKernel& For(size_t streams) const;
  // The most lanes of any kernel here.
  size_t MaxLanes() const;
  std::span<const Md5LaneKernel> All() const { return kernels_; }

 private:
  std::vector<Md5LaneKernel> kernels_;
};

// Folds `blocks` whole 64-byte blocks from each lane into its state (chaining values and bit
// count) and moves its `Blocks` past them. At most `kernel.Lanes` lanes; lanes left over are idle.
void Md5FeedLanes(const Md5LaneKernel& kernel, std::span<Md5Lane> lanes, size_t blocks);

}  // namespace parvenel

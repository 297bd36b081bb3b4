#include "md5/md5_lanes.h"

#include <algorithm>

#include "md5/md5_compress_internal.h"
#include "md5/md5_lane_kernels_internal.h"

namespace parvenel {

namespace {

void FoldScalar(uint32_t* const chains[], const uint8_t* const data[], size_t blocks) {
  Md5Compress(chains[0], data[0], blocks);
}

void CountBlocks(Md5State& state, size_t blocks) {
  const uint64_t bits = (uint64_t{state.count[1]} << 32 | state.count[0]) + uint64_t{blocks} * 512;
  state.count[0] = static_cast<uint32_t>(bits);
  state.count[1] = static_cast<uint32_t>(bits >> 32);
}

}  // namespace

Md5CpuFeatures DetectMd5CpuFeatures() {
  // The compiler's runtime asks CPUID and, through XGETBV, whether the system saves the wider
  // registers; a CPU with AVX-512 under a system that does not is reported without it.
  __builtin_cpu_init();
  return {.Avx2 = __builtin_cpu_supports("avx2") != 0,
          .Avx512f = __builtin_cpu_supports("avx512f") != 0};
}

Md5Kernels::Md5Kernels(Md5CpuFeatures features) {
  kernels_.push_back({"scalar", 1, 1.0, FoldScalar});
  if (features.Avx2) {
    kernels_.push_back({"avx2", 8, 5.9, md5_lanes::FoldAvx2<1>});
    kernels_.push_back({"avx2x2", 16, 8.7, md5_lanes::FoldAvx2<2>});
    kernels_.push_back({"avx2x3", 24, 9.4, md5_lanes::FoldAvx2<3>});
  }
  if (features.Avx512f) {
    kernels_.push_back({"avx512", 16, 15.1, md5_lanes::FoldAvx512<1>});
    kernels_.push_back({"avx512x2", 32, 15.8, md5_lanes::FoldAvx512<2>});
  }
}

const Md5LaneKernel& Md5Kernels::For(size_t streams) const {
  const Md5LaneKernel* best = &kernels_.front();
  double bestSpeed = 0;
  for (const Md5LaneKernel& kernel : kernels_) {
    const size_t used = streams < kernel.Lanes ? streams : kernel.Lanes;
    const double speed =
        kernel.Speed * static_cast<double>(used) / static_cast<double>(kernel.Lanes);
    if (speed > bestSpeed) {
      best = &kernel;
      bestSpeed = speed;
    }
  }
  return *best;
}

size_t Md5Kernels::MaxLanes() const {
  size_t most = 0;
  for (const Md5LaneKernel& kernel : kernels_) most = std::max(most, kernel.Lanes);
  return most;
}

void Md5FeedLanes(const Md5LaneKernel& kernel, std::span<Md5Lane> lanes, size_t blocks) {
  if (lanes.empty() || blocks == 0) return;
  // Idle lanes hash the first lane's bytes again into a chain nobody reads.
  uint32_t idleChain[4] = {};
  uint32_t* chains[kMaxMd5Lanes];
  const uint8_t* data[kMaxMd5Lanes];
  for (size_t lane = 0; lane < kernel.Lanes; ++lane) {
    const bool used = lane < lanes.size();
    chains[lane] = used ? lanes[lane].State->state : idleChain;
    data[lane] = used ? lanes[lane].Blocks : lanes[0].Blocks;
  }
  kernel.Fold(chains, data, blocks);
  for (Md5Lane& lane : lanes) {
    CountBlocks(*lane.State, blocks);
    lane.Blocks += 64 * blocks;
  }
}

}  // namespace parvenel

// Md5Feed and every lane kernel this CPU runs beside OpenSSL's MD5 on the same bytes, in bytes per
// second of one core and core cycles per byte. Run with --benchmark_repetitions=N
// --benchmark_enable_random_interleaving=true and compare the medians, never absolute figures
// across runs.

// MD5_Update is deprecated in OpenSSL 3 in favour of EVP, but it is the shortest path into the
// same assembly, so it is the strictest peer.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <benchmark/benchmark.h>
#include <openssl/md5.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "md5/md5.h"
#include "md5/md5_lanes.h"

namespace {

std::vector<uint8_t> RandomBuffer(size_t size) {
  std::mt19937 generator(42);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(generator());
  return bytes;
}

// Seconds of CPU time this thread has used, which leaves out time spent waiting for the core.
double ThreadCpuSeconds() {
  timespec now;
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The core's clock rate, from a chain of dependent additions that take one cycle each. The TSC
// would not do: it ticks at a fixed rate whatever the core's own clock is doing. Best of a few
// tries, timed in CPU time like the benchmarks themselves.
double CoreCyclesPerSecond() {
#if defined(__x86_64__)
  constexpr int kLoops = 1'000'000;
  constexpr double kAddsPerLoop = 200;
  double best = 0;
  for (int attempt = 0; attempt < 5; ++attempt) {
    uint64_t chain = 0;
    const double start = ThreadCpuSeconds();
    for (int i = 0; i < kLoops; ++i) {
      asm volatile(".rept 200\n\taddq $1, %0\n\t.endr" : "+r"(chain));
    }
    best = std::max(best, kLoops * kAddsPerLoop / (ThreadCpuSeconds() - start));
  }
  return best;
#else
  return 0;
#endif
}

const double kCoreHz = CoreCyclesPerSecond();

// Counters for `bytes` fed per iteration: bytes/s, and cycles per byte from the core clock.
void Report(benchmark::State& state, size_t bytes) {
  const double total = static_cast<double>(state.iterations()) * static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(total));
  if (kCoreHz > 0) {
    // Rate-and-invert gives seconds per unit: seconds per (bytes / Hz) is cycles per byte.
    state.counters["cycles_per_byte"] = benchmark::Counter(
        total / kCoreHz, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
}

void BM_Md5Feed(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  const std::vector<uint8_t> buffer = RandomBuffer(size);
  parvenel::Md5State md5;
  parvenel::Md5Start(md5);
  for (auto _ : state) {
    parvenel::Md5Feed(md5, buffer.data(), static_cast<uint32_t>(size));
    benchmark::DoNotOptimize(md5);
  }
  Report(state, size);
}

void BM_OpenSslMd5Update(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  const std::vector<uint8_t> buffer = RandomBuffer(size);
  MD5_CTX md5;
  MD5_Init(&md5);
  for (auto _ : state) {
    MD5_Update(&md5, buffer.data(), size);
    benchmark::DoNotOptimize(md5);
  }
  Report(state, size);
}

// Every lane full, each with its own 256 KiB of bytes (together beyond the core's own caches, as a
// program's read buffers are), folded in the slices a program hashing files would use.
void BM_Md5Lanes(benchmark::State& state, const parvenel::Md5LaneKernel* kernel) {
  constexpr size_t kBytesPerLane = 256 << 10;
  constexpr size_t kSliceBlocks = 1024;
  const std::vector<uint8_t> buffer = RandomBuffer(kBytesPerLane * kernel->Lanes);
  std::vector<parvenel::Md5State> states(kernel->Lanes);
  for (parvenel::Md5State& md5 : states) parvenel::Md5Start(md5);
  std::vector<parvenel::Md5Lane> lanes(kernel->Lanes);
  for (auto _ : state) {
    for (size_t done = 0; done < kBytesPerLane; done += 64 * kSliceBlocks) {
      for (size_t lane = 0; lane < lanes.size(); ++lane) {
        lanes[lane] = {&states[lane], buffer.data() + lane * kBytesPerLane + done};
      }
      parvenel::Md5FeedLanes(*kernel, lanes, kSliceBlocks);
    }
    benchmark::DoNotOptimize(states.data());
  }
  Report(state, kBytesPerLane * kernel->Lanes);
}

BENCHMARK(BM_Md5Feed)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_OpenSslMd5Update)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);

void RegisterLaneBenchmarks() {
  static const parvenel::Md5Kernels kernels;
  for (const parvenel::Md5LaneKernel& kernel : kernels.All()) {
    benchmark::RegisterBenchmark((std::string("BM_Md5Lanes/") + kernel.Name).c_str(), BM_Md5Lanes,
                                 &kernel);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RegisterLaneBenchmarks();
  benchmark::AddCustomContext("core_clock_mhz", std::to_string(kCoreHz / 1e6));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Md5Feed and every lane kernel this CPU runs beside OpenSSL's MD5 on the same bytes, in bytes per
// second of one core and core cycles per byte, then a table of the medians over the repetitions
// with each one's ratio to the scalar code on the same bytes. Run with --benchmark_repetitions=N
// --benchmark_enable_random_interleaving=true and compare the ratios, never absolute figures
// across runs.

// MD5_Update is deprecated in OpenSSL 3 in favour of EVP, but it is the shortest path into the
// same assembly, so it is the strictest peer.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <benchmark/benchmark.h>
#include <openssl/md5.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <string_view>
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
// would not do: it ticks at a fixed rate whatever the core's own clock is doing. The addend is a
// register: some cores (Intel's since Golden Cove) fold additions of immediates into the renaming
// and run such a chain several a cycle. Best of a few tries, timed in CPU time like the
// benchmarks themselves.
double CoreCyclesPerSecond() {
#if defined(__x86_64__)
  constexpr int kLoops = 1'000'000;
  constexpr double kAddsPerLoop = 200;
  double best = 0;
  for (int attempt = 0; attempt < 5; ++attempt) {
    uint64_t chain = 0;
    const uint64_t one = 1;
    const double start = ThreadCpuSeconds();
    for (int i = 0; i < kLoops; ++i) {
      asm volatile(".rept 200\n\taddq %1, %0\n\t.endr" : "+r"(chain) : "r"(one));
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

// Every lane full, each with its own bytes (16 KiB: all in the core's own caches; 256 KiB: together
// beyond them, as a program's read buffers are), folded in the slices a program hashing files
// would use. The second argument is the gap between one lane's bytes and the next: 0 leaves every
// lane's block at the same offset of a page, as buffers of whole pages do; 64 staggers them by a
// cache line.
void BM_Md5Lanes(benchmark::State& state, const parvenel::Md5LaneKernel* kernel) {
  const size_t bytesPerLane = static_cast<size_t>(state.range(0));
  const size_t stride = bytesPerLane + static_cast<size_t>(state.range(1));
  const size_t sliceBlocks = std::min<size_t>(1024, bytesPerLane / 64);
  const std::vector<uint8_t> buffer = RandomBuffer(stride * kernel->Lanes);
  std::vector<parvenel::Md5State> states(kernel->Lanes);
  for (parvenel::Md5State& md5 : states) parvenel::Md5Start(md5);
  std::vector<parvenel::Md5Lane> lanes(kernel->Lanes);
  for (auto _ : state) {
    for (size_t done = 0; done < bytesPerLane; done += 64 * sliceBlocks) {
      for (size_t lane = 0; lane < lanes.size(); ++lane) {
        lanes[lane] = {&states[lane], buffer.data() + lane * stride + done};
      }
      parvenel::Md5FeedLanes(*kernel, lanes, sliceBlocks);
    }
    benchmark::DoNotOptimize(states.data());
  }
  Report(state, bytesPerLane * kernel->Lanes);
}

BENCHMARK(BM_Md5Feed)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_OpenSslMd5Update)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);

void RegisterLaneBenchmarks() {
  static const parvenel::Md5Kernels kernels;
  for (const parvenel::Md5LaneKernel& kernel : kernels.All()) {
    benchmark::RegisterBenchmark((std::string("BM_Md5Lanes/") + kernel.Name).c_str(), BM_Md5Lanes,
                                 &kernel)
        ->ArgsProduct({{16 << 10, 256 << 10}, {0, 64}});
  }
}

// The usual lines, then for each benchmark the median of its repetitions' bytes per second (with
// the least and the most), the cycles per byte of that median, and its ratio to the median of the
// scalar code on the same bytes: Md5Feed for OpenSSL, the scalar kernel for the lanes.
class RatioTable : public benchmark::ConsoleReporter {
 public:
  RatioTable() : ConsoleReporter(OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      rates_[run.run_name.function_name + "/" + run.run_name.args].push_back(
          run.counters.at("bytes_per_second").value);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-28s %10s %21s %8s %9s\n", "median of repetitions", "GB/s", "(least, most)",
                "c/byte", "x scalar");
    for (const auto& [name, rates] : rates_) {
      const double median = Median(rates);
      const auto scalar = rates_.find(ScalarPeer(name));
      const double ratio = scalar == rates_.end() ? 0 : median / Median(scalar->second);
      std::printf("%-28s %10.3f  (%8.3f, %8.3f) %8.3f %8.2fx\n", name.c_str(), median / 1e9,
                  *std::min_element(rates.begin(), rates.end()) / 1e9,
                  *std::max_element(rates.begin(), rates.end()) / 1e9, kCoreHz / median, ratio);
    }
  }

 private:
  static double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  }

  // "BM_Md5Lanes/avx2/16384/0" -> "BM_Md5Lanes/scalar/16384/0"; "BM_X/4096" -> "BM_Md5Feed/4096".
  static std::string ScalarPeer(const std::string& name) {
    constexpr std::string_view kLanes = "BM_Md5Lanes/";
    if (name.rfind(kLanes, 0) != 0) return "BM_Md5Feed/" + name.substr(name.rfind('/') + 1);
    return std::string(kLanes) + "scalar" + name.substr(name.find('/', kLanes.size()));
  }

  std::map<std::string, std::vector<double>> rates_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RegisterLaneBenchmarks();
  benchmark::AddCustomContext("core_clock_mhz", std::to_string(kCoreHz / 1e6));
  RatioTable table;
  benchmark::RunSpecifiedBenchmarks(&table);
  benchmark::Shutdown();
  return 0;
}

// The 64 steps of MD5 (RFC 1321, 3.4) written once over a vector type, for the kernels that
// compute one stream per lane. Included only by the kernels' own files, each compiled for its
// instruction set: `Ops` comes from that file's anonymous namespace, so every function made from
// this template is that file's alone and never stands in for another's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace parvenel::md5_lanes {

// The sine-derived additive constants, in step order.
inline constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// kSine less one in the last round's steps, for kernels that subtract the complement of the
// round's function: adding ~x is subtracting x + 1.
inline constexpr auto kSineLessOneInRoundI = [] {
  std::array<uint32_t, 64> addends{};
  for (int step = 0; step < 64; ++step) addends[step] = kSine[step] - (step >= 48 ? 1 : 0);
  return addends;
}();

inline constexpr int kShift[4][4] = {
    {7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The message word each step adds: i, 1 + 5i, 5 + 3i and 7i, modulo 16, in the four rounds.
constexpr int WordOfStep(int step) {
  const int i = step % 16;
  constexpr int kStart[4] = {0, 1, 5, 0};
  constexpr int kStride[4] = {1, 5, 3, 7};
  return (kStart[step / 16] + kStride[step / 16] * i) % 16;
}

// The last stage of turning one block of each lane into vectors of words. Each 128-bit part p of
// `quarters[m]` holds the same four words (4q to 4q + 3) of lane 4p + m; transposing the 4 x 4
// words of each part leaves word 4q + r of lane 4p + m in element 4p + m of `words[r]`.
template <class Ops>
inline void TransposeQuarters(const typename Ops::Vector (&quarters)[4],
                              typename Ops::Vector* words) {
  const auto low01 = Ops::UnpackLow32(quarters[0], quarters[1]);
  const auto high01 = Ops::UnpackHigh32(quarters[0], quarters[1]);
  const auto low23 = Ops::UnpackLow32(quarters[2], quarters[3]);
  const auto high23 = Ops::UnpackHigh32(quarters[2], quarters[3]);
  words[0] = Ops::UnpackLow64(low01, low23);
  words[1] = Ops::UnpackHigh64(low01, low23);
  words[2] = Ops::UnpackLow64(high01, high23);
  words[3] = Ops::UnpackHigh64(high01, high23);
}

// Keeps the compiler from regrouping a sum across this point. The steps add the terms that do not
// wait on the previous step first and those on it last, so that only the last additions and the
// rotation lie on the chain from step to step; GCC 12 regroups them by a measure of its own and
// puts a constant last, a cycle more on the chain.
template <class Ops>
inline typename Ops::Vector Settled(typename Ops::Vector x) {
  asm("" : "+v"(x));
  return x;
}

// Hides from the compiler where the constants are, so that they are loaded rather than rebuilt:
// GCC 12 makes a vector of one repeated constant from an immediate, through a general register
// and a broadcast, two operations on the port the shuffles need for what a load gives.
template <class Ops>
inline const uint32_t* Unseen(const uint32_t* constants) {
  asm("" : "+r"(constants));
  return constants;
}

// One step in each of `kGroups` independent groups of lanes, so that one group's operations fill
// the cycles in which the other's wait on their inputs. The step writes A, D, C, B in turn.
// `Ops::AddEarly` adds the constant and the round's terms that do not involve b (the previous
// step's result), `Ops::AddLate` those that do.
template <class Ops, int kGroups, int kStep>
inline void Step(typename Ops::Vector (&chain)[kGroups][4],
                 const typename Ops::Vector (&words)[kGroups][16], const uint32_t* addends) {
  constexpr int kTarget = (64 - kStep) % 4;
  constexpr int kRound = kStep / 16;
  // Unrolled: GCC keeps a loop over several groups, with their chaining values in memory.
#pragma GCC unroll 8
  for (int g = 0; g < kGroups; ++g) {
    typename Ops::Vector& a = chain[g][kTarget];
    const typename Ops::Vector b = chain[g][(kTarget + 1) % 4];
    const typename Ops::Vector c = chain[g][(kTarget + 2) % 4];
    const typename Ops::Vector d = chain[g][(kTarget + 3) % 4];
    const typename Ops::Vector early = Settled<Ops>(Ops::template AddEarly<kRound>(
        Ops::Add(a, words[g][WordOfStep(kStep)]), addends[kStep], c, d));
    const typename Ops::Vector sum = Ops::template AddLate<kRound>(early, b, c, d);
    a = Ops::Add(b, Ops::template RotateLeft<kShift[kRound][kStep % 4]>(sum));
  }
}

template <class Ops, int kGroups, size_t... kSteps>
inline void AllSteps(typename Ops::Vector (&chain)[kGroups][4],
                     const typename Ops::Vector (&words)[kGroups][16], const uint32_t* addends,
                     std::index_sequence<kSteps...>) {
  (Step<Ops, kGroups, static_cast<int>(kSteps)>(chain, words, addends), ...);
}

// Folds `blocks` blocks of each lane into its chaining values: `Ops::kLanes` lanes per group.
// `Ops::LoadWords` turns one block of each lane of a group into the sixteen vectors of its words,
// and `Ops::kAddends` are the constants the steps hand to `Ops::AddEarly`.
template <class Ops, int kGroups>
inline void Fold(uint32_t* const chains[], const uint8_t* const data[], size_t blocks) {
  using Vector = typename Ops::Vector;
  constexpr size_t kLanes = Ops::kLanes;
  const uint32_t* addends = Unseen<Ops>(Ops::kAddends);
  Vector chain[kGroups][4];
  for (int g = 0; g < kGroups; ++g) {
    for (int word = 0; word < 4; ++word) {
      uint32_t values[kLanes];
      for (size_t lane = 0; lane < kLanes; ++lane) values[lane] = chains[g * kLanes + lane][word];
      chain[g][word] = Ops::LoadUnaligned(values);
    }
  }
  for (size_t block = 0; block < blocks; ++block) {
    Vector words[kGroups][16];
#pragma GCC unroll 8
    for (int g = 0; g < kGroups; ++g) Ops::LoadWords(data + g * kLanes, 64 * block, words[g]);
    Vector before[kGroups][4];
#pragma GCC unroll 8
    for (int g = 0; g < kGroups; ++g) {
#pragma GCC unroll 4
      for (int word = 0; word < 4; ++word) before[g][word] = chain[g][word];
    }
    AllSteps<Ops, kGroups>(chain, words, addends, std::make_index_sequence<64>());
#pragma GCC unroll 8
    for (int g = 0; g < kGroups; ++g) {
#pragma GCC unroll 4
      for (int word = 0; word < 4; ++word)
        chain[g][word] = Ops::Add(chain[g][word], before[g][word]);
    }
  }
  for (int g = 0; g < kGroups; ++g) {
    for (int word = 0; word < 4; ++word) {
      uint32_t values[kLanes];
      Ops::StoreUnaligned(values, chain[g][word]);
      for (size_t lane = 0; lane < kLanes; ++lane) chains[g * kLanes + lane][word] = values[lane];
    }
  }
}

}  // namespace parvenel::md5_lanes

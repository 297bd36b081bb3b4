// Compiled with -mavx512f alone: nothing here may run before the dispatch has seen AVX-512F.
#include <immintrin.h>

#include "md5/md5_lane_kernels_internal.h"
#include "md5/md5_lane_rounds_internal.h"

namespace parvenel::md5_lanes {

namespace {

// Sixteen lanes in the 32-bit elements of a 512-bit register. The ternary-logic instruction makes
// each round's function one operation, and the rotation is one instruction.
struct Avx512 {
  using Vector = __m512i;
  static constexpr size_t kLanes = 16;
  static constexpr const uint32_t* kAddends = kSine;

  static Vector Add(Vector x, Vector y) { return _mm512_add_epi32(x, y); }
  template <int kRound>
  static Vector AddEarly(Vector sum, uint32_t addend, Vector, Vector) {
    return Add(sum, _mm512_set1_epi32(static_cast<int>(addend)));
  }
  // The truth tables of (b & c) | (~b & d), (b & d) | (c & ~d), b ^ c ^ d and c ^ (b | ~d),
  // indexed by b, c, d as 0xF0, 0xCC, 0xAA.
  template <int kRound>
  static Vector AddLate(Vector sum, Vector b, Vector c, Vector d) {
    constexpr int kTruthTables[4] = {0xCA, 0xE4, 0x96, 0x39};
    constexpr int kTruthTable = kTruthTables[kRound];
    return Add(sum, _mm512_ternarylogic_epi32(b, c, d, kTruthTable));
  }
  template <int kBits>
  static Vector RotateLeft(Vector x) {
    return _mm512_rol_epi32(x, kBits);
  }
  static Vector UnpackLow32(Vector x, Vector y) { return _mm512_unpacklo_epi32(x, y); }
  static Vector UnpackHigh32(Vector x, Vector y) { return _mm512_unpackhi_epi32(x, y); }
  static Vector UnpackLow64(Vector x, Vector y) { return _mm512_unpacklo_epi64(x, y); }
  static Vector UnpackHigh64(Vector x, Vector y) { return _mm512_unpackhi_epi64(x, y); }
  static Vector LoadUnaligned(const uint32_t* values) { return _mm512_loadu_si512(values); }
  static void StoreUnaligned(uint32_t* values, Vector x) { _mm512_storeu_si512(values, x); }

  // One block of each of the sixteen lanes, transposed so that vector w holds word w of every
  // lane. Two lanes' halves are loaded into the halves of a register (an insertion from memory
  // runs on either vector port, a shuffle of registers on one), sorted by quarter, and then
  // transposed within each quarter.
  [[gnu::always_inline]] static void LoadWords(const uint8_t* const data[], size_t offset,
                                               Vector (&words)[16]) {
    const auto halves = [&](size_t first, size_t half) {
      const auto load = [&](size_t lane) {
        return _mm256_loadu_si256(
            reinterpret_cast<const __m256i*>(data[lane] + offset + 32 * half));
      };
      return _mm512_inserti64x4(_mm512_castsi256_si512(load(first)), load(first + 4), 1);
    };
    // quarters[q][m]: part p holds quarter q of lane 4p + m.
    Vector quarters[4][4];
#pragma GCC unroll 4
    for (size_t m = 0; m < 4; ++m) {
#pragma GCC unroll 2
      for (size_t half = 0; half < 2; ++half) {
        // Lanes m and m + 4, then m + 8 and m + 12: quarters 2 * half and 2 * half + 1 of each.
        const Vector front = halves(m, half);
        const Vector back = halves(m + 8, half);
        quarters[2 * half][m] = _mm512_shuffle_i32x4(front, back, 0x88);
        quarters[2 * half + 1][m] = _mm512_shuffle_i32x4(front, back, 0xDD);
      }
    }
#pragma GCC unroll 4
    for (size_t q = 0; q < 4; ++q) TransposeQuarters<Avx512>(quarters[q], words + 4 * q);
  }
};

}  // namespace

template <int kGroups>
void FoldAvx512(uint32_t* const chains[], const uint8_t* const data[], size_t blocks) {
  Fold<Avx512, kGroups>(chains, data, blocks);
}

template void FoldAvx512<1>(uint32_t* const chains[], const uint8_t* const data[], size_t blocks);
template void FoldAvx512<2>(uint32_t* const chains[], const uint8_t* const data[], size_t blocks);

}  // namespace parvenel::md5_lanes

// Compiled with -mavx2 alone: nothing here may run before the dispatch has seen AVX2.
#include <immintrin.h>

#include "md5/md5_lane_kernels_internal.h"
#include "md5/md5_lane_rounds_internal.h"

namespace parvenel::md5_lanes {

namespace {

// Eight lanes in the 32-bit elements of a 256-bit register.
struct Avx2 {
  using Vector = __m256i;
  static constexpr size_t kLanes = 8;
  static constexpr const uint32_t* kAddends = kSineLessOneInRoundI.data();

  static Vector Add(Vector x, Vector y) { return _mm256_add_epi32(x, y); }
  static Vector Splat(uint32_t value) { return _mm256_set1_epi32(static_cast<int>(value)); }
  // F is d ^ (b & (c ^ d)). G's two terms, (c & ~d) + (b & d), never share a bit, so they may be
  // added, b's last. H is b ^ (c ^ d). I, c ^ (b | ~d), is the complement of c ^ (~b & d), and
  // adding ~x is subtracting x + 1: the one goes into the constant, and no complement is needed.
  template <int kRound>
  static Vector AddEarly(Vector sum, uint32_t addend, Vector c, Vector d) {
    if constexpr (kRound == 1) {
      return Add(Add(sum, Splat(addend)), _mm256_andnot_si256(d, c));
    } else {
      return Add(sum, Splat(addend));
    }
  }
  template <int kRound>
  static Vector AddLate(Vector sum, Vector b, Vector c, Vector d) {
    if constexpr (kRound == 0) {
      return Add(sum, _mm256_xor_si256(d, _mm256_and_si256(b, _mm256_xor_si256(c, d))));
    } else if constexpr (kRound == 1) {
      return Add(sum, _mm256_and_si256(b, d));
    } else if constexpr (kRound == 2) {
      return Add(sum, _mm256_xor_si256(b, _mm256_xor_si256(c, d)));
    } else {
      return _mm256_sub_epi32(sum, _mm256_xor_si256(c, _mm256_andnot_si256(b, d)));
    }
  }
  template <int kBits>
  static Vector RotateLeft(Vector x) {
    return _mm256_or_si256(_mm256_slli_epi32(x, kBits), _mm256_srli_epi32(x, 32 - kBits));
  }
  static Vector UnpackLow32(Vector x, Vector y) { return _mm256_unpacklo_epi32(x, y); }
  static Vector UnpackHigh32(Vector x, Vector y) { return _mm256_unpackhi_epi32(x, y); }
  static Vector UnpackLow64(Vector x, Vector y) { return _mm256_unpacklo_epi64(x, y); }
  static Vector UnpackHigh64(Vector x, Vector y) { return _mm256_unpackhi_epi64(x, y); }
  static Vector LoadUnaligned(const uint32_t* values) {
    return _mm256_loadu_si256(reinterpret_cast<const Vector*>(values));
  }
  static void StoreUnaligned(uint32_t* values, Vector x) {
    _mm256_storeu_si256(reinterpret_cast<Vector*>(values), x);
  }

  // One block of each of the eight lanes, transposed so that vector w holds word w of every
  // lane. Two lanes' quarters are loaded into the halves of a register (an insertion from memory
  // runs on any vector port, a shuffle of registers on one), then transposed within each half.
  [[gnu::always_inline]] static void LoadWords(const uint8_t* const data[], size_t offset,
                                               Vector (&words)[16]) {
#pragma GCC unroll 4
    for (size_t q = 0; q < 4; ++q) {
      const auto load = [&](size_t lane) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data[lane] + offset + 16 * q));
      };
      // Half p of quarters[m] holds quarter q of lane 4p + m.
      Vector quarters[4];
#pragma GCC unroll 4
      for (size_t m = 0; m < 4; ++m) {
        quarters[m] = _mm256_inserti128_si256(_mm256_castsi128_si256(load(m)), load(m + 4), 1);
      }
      TransposeQuarters<Avx2>(quarters, words + 4 * q);
    }
  }
};

}  // namespace

template <int kGroups>
void FoldAvx2(uint32_t* const chains[], const uint8_t* const data[], size_t blocks) {
  Fold<Avx2, kGroups>(chains, data, blocks);
}

template void FoldAvx2<1>(uint32_t* const chains[], const uint8_t* const data[], size_t blocks);
template void FoldAvx2<2>(uint32_t* const chains[], const uint8_t* const data[], size_t blocks);
template void FoldAvx2<3>(uint32_t* const chains[], const uint8_t* const data[], size_t blocks);

}  // namespace parvenel::md5_lanes

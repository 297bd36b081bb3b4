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

  static Vector Add(Vector x, Vector y) { return _mm256_add_epi32(x, y); }
  static Vector Splat(uint32_t value) { return _mm256_set1_epi32(static_cast<int>(value)); }
  static Vector F(Vector b, Vector c, Vector d) {
    return _mm256_xor_si256(d, _mm256_and_si256(b, _mm256_xor_si256(c, d)));
  }
  // The two terms never share a bit, so they may be added, which keeps `b`'s term last.
  static Vector G(Vector b, Vector c, Vector d) {
    return _mm256_add_epi32(_mm256_andnot_si256(d, c), _mm256_and_si256(b, d));
  }
  static Vector H(Vector b, Vector c, Vector d) {
    return _mm256_xor_si256(b, _mm256_xor_si256(c, d));
  }
  static Vector I(Vector b, Vector c, Vector d) {
    const Vector notD = _mm256_xor_si256(d, _mm256_set1_epi32(-1));
    return _mm256_xor_si256(c, _mm256_or_si256(b, notD));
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

  // Words `first` to `first + 7` of one block of each of the eight lanes, transposed so that
  // vector w holds word first + w of every lane.
  static void LoadEightWords(const uint8_t* const data[], size_t offset, Vector* words) {
    Vector rows[8];
    for (int lane = 0; lane < 8; ++lane) {
      rows[lane] = _mm256_loadu_si256(reinterpret_cast<const Vector*>(data[lane] + offset));
    }
    Vector quads[8];
    InterleaveByFours<Avx2>(rows, quads);
    // The 128-bit halves gathered: word 4h + j takes half h of quads j and 4 + j.
    for (int j = 0; j < 4; ++j) {
      words[j] = _mm256_permute2x128_si256(quads[j], quads[4 + j], 0x20);
      words[4 + j] = _mm256_permute2x128_si256(quads[j], quads[4 + j], 0x31);
    }
  }

  static void LoadWords(const uint8_t* const data[], size_t offset, Vector (&words)[16]) {
    LoadEightWords(data, offset, words);
    LoadEightWords(data, offset + 32, words + 8);
  }
};

}  // namespace

void FoldAvx2(uint32_t* const chains[], const uint8_t* const data[], size_t blocks) {
  Fold<Avx2, 1>(chains, data, blocks);
}

void FoldAvx2Twice(uint32_t* const chains[], const uint8_t* const data[], size_t blocks) {
  Fold<Avx2, 2>(chains, data, blocks);
}

}  // namespace parvenel::md5_lanes

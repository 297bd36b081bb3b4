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

  static Vector Add(Vector x, Vector y) { return _mm512_add_epi32(x, y); }
  static Vector Splat(uint32_t value) { return _mm512_set1_epi32(static_cast<int>(value)); }
  // The truth tables of (b & c) | (~b & d), (b & d) | (c & ~d), b ^ c ^ d and c ^ (b | ~d),
  // indexed by b, c, d as 0xF0, 0xCC, 0xAA.
  static Vector F(Vector b, Vector c, Vector d) { return _mm512_ternarylogic_epi32(b, c, d, 0xCA); }
  static Vector G(Vector b, Vector c, Vector d) { return _mm512_ternarylogic_epi32(b, c, d, 0xE4); }
  static Vector H(Vector b, Vector c, Vector d) { return _mm512_ternarylogic_epi32(b, c, d, 0x96); }
  static Vector I(Vector b, Vector c, Vector d) { return _mm512_ternarylogic_epi32(b, c, d, 0x39); }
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

  // One block of each of the sixteen lanes, loaded whole and transposed, so that vector w holds
  // word w of every lane.
  static void LoadWords(const uint8_t* const data[], size_t offset, Vector (&words)[16]) {
    Vector rows[16];
    for (int lane = 0; lane < 16; ++lane) rows[lane] = _mm512_loadu_si512(data[lane] + offset);
    Vector quads[16];
    InterleaveByFours<Avx512>(rows, quads);
    // The 128-bit quarters gathered: word 4q + j takes quarter q of quads j, 4 + j, 8 + j
    // and 12 + j.
    for (int j = 0; j < 4; ++j) {
      const Vector front = _mm512_shuffle_i32x4(quads[j], quads[4 + j], 0x44);
      const Vector back = _mm512_shuffle_i32x4(quads[j], quads[4 + j], 0xEE);
      const Vector front2 = _mm512_shuffle_i32x4(quads[8 + j], quads[12 + j], 0x44);
      const Vector back2 = _mm512_shuffle_i32x4(quads[8 + j], quads[12 + j], 0xEE);
      words[j] = _mm512_shuffle_i32x4(front, front2, 0x88);
      words[4 + j] = _mm512_shuffle_i32x4(front, front2, 0xDD);
      words[8 + j] = _mm512_shuffle_i32x4(back, back2, 0x88);
      words[12 + j] = _mm512_shuffle_i32x4(back, back2, 0xDD);
    }
  }
};

}  // namespace

void FoldAvx512(uint32_t* const chains[], const uint8_t* const data[], size_t blocks) {
  Fold<Avx512, 1>(chains, data, blocks);
}

void FoldAvx512Twice(uint32_t* const chains[], const uint8_t* const data[], size_t blocks) {
  Fold<Avx512, 2>(chains, data, blocks);
}

}  // namespace parvenel::md5_lanes

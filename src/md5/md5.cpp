#include "md5/md5.h"

#include <bit>
#include <cstring>

#include "md5/md5_compress_internal.h"

namespace parvenel {

namespace {

constexpr uint32_t SwapBytes(uint32_t word) {
  return (word >> 24) | ((word >> 8) & 0xFF00) | ((word << 8) & 0xFF0000) | (word << 24);
}

inline uint32_t LoadLittleEndian(const uint8_t* bytes) {
  uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return std::endian::native == std::endian::little ? word : SwapBytes(word);
}

inline void StoreLittleEndian(uint8_t* bytes, uint32_t word) {
  if constexpr (std::endian::native != std::endian::little) word = SwapBytes(word);
  std::memcpy(bytes, &word, sizeof word);
}

// Each step waits only on `b`, the previous step's result. The word, the constant and every term
// that does not involve `b` are added first, so that the chain from `b` to the result is as short
// as the function allows: G and H need one operation on `b`, F and I two.
template <int kShift>
inline uint32_t StepF(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t word,
                      uint32_t constant) {
  a += word + constant;
  a += d ^ (b & (c ^ d));
  return std::rotl(a, kShift) + b;
}

// (b & d) | (c & ~d) with disjoint terms, so the or can be an addition into the running sum.
template <int kShift>
inline uint32_t StepG(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t word,
                      uint32_t constant) {
  a += word + constant;
  a += c & ~d;
  a += b & d;
  return std::rotl(a, kShift) + b;
}

template <int kShift>
inline uint32_t StepH(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t word,
                      uint32_t constant) {
  a += word + constant;
  a += b ^ (c ^ d);
  return std::rotl(a, kShift) + b;
}

template <int kShift>
inline uint32_t StepI(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t word,
                      uint32_t constant) {
  a += word + constant;
  a += c ^ (b | ~d);
  return std::rotl(a, kShift) + b;
}

}  // namespace

void Md5Compress(uint32_t chain[4], const uint8_t* data, size_t blocks) {
  uint32_t a0 = chain[0], b0 = chain[1], c0 = chain[2], d0 = chain[3];
  for (; blocks > 0; --blocks, data += 64) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLittleEndian(data + 4 * i);
    uint32_t a = a0, b = b0, c = c0, d = d0;

    a = StepF<7>(a, b, c, d, x[0], 0xd76aa478);
    d = StepF<12>(d, a, b, c, x[1], 0xe8c7b756);
    c = StepF<17>(c, d, a, b, x[2], 0x242070db);
    b = StepF<22>(b, c, d, a, x[3], 0xc1bdceee);
    a = StepF<7>(a, b, c, d, x[4], 0xf57c0faf);
    d = StepF<12>(d, a, b, c, x[5], 0x4787c62a);
    c = StepF<17>(c, d, a, b, x[6], 0xa8304613);
    b = StepF<22>(b, c, d, a, x[7], 0xfd469501);
    a = StepF<7>(a, b, c, d, x[8], 0x698098d8);
    d = StepF<12>(d, a, b, c, x[9], 0x8b44f7af);
    c = StepF<17>(c, d, a, b, x[10], 0xffff5bb1);
    b = StepF<22>(b, c, d, a, x[11], 0x895cd7be);
    a = StepF<7>(a, b, c, d, x[12], 0x6b901122);
    d = StepF<12>(d, a, b, c, x[13], 0xfd987193);
    c = StepF<17>(c, d, a, b, x[14], 0xa679438e);
    b = StepF<22>(b, c, d, a, x[15], 0x49b40821);

    a = StepG<5>(a, b, c, d, x[1], 0xf61e2562);
    d = StepG<9>(d, a, b, c, x[6], 0xc040b340);
    c = StepG<14>(c, d, a, b, x[11], 0x265e5a51);
    b = StepG<20>(b, c, d, a, x[0], 0xe9b6c7aa);
    a = StepG<5>(a, b, c, d, x[5], 0xd62f105d);
    d = StepG<9>(d, a, b, c, x[10], 0x02441453);
    c = StepG<14>(c, d, a, b, x[15], 0xd8a1e681);
    b = StepG<20>(b, c, d, a, x[4], 0xe7d3fbc8);
    a = StepG<5>(a, b, c, d, x[9], 0x21e1cde6);
    d = StepG<9>(d, a, b, c, x[14], 0xc33707d6);
    c = StepG<14>(c, d, a, b, x[3], 0xf4d50d87);
    b = StepG<20>(b, c, d, a, x[8], 0x455a14ed);
    a = StepG<5>(a, b, c, d, x[13], 0xa9e3e905);
    d = StepG<9>(d, a, b, c, x[2], 0xfcefa3f8);
    c = StepG<14>(c, d, a, b, x[7], 0x676f02d9);
    b = StepG<20>(b, c, d, a, x[12], 0x8d2a4c8a);

    a = StepH<4>(a, b, c, d, x[5], 0xfffa3942);
    d = StepH<11>(d, a, b, c, x[8], 0x8771f681);
    c = StepH<16>(c, d, a, b, x[11], 0x6d9d6122);
    b = StepH<23>(b, c, d, a, x[14], 0xfde5380c);
    a = StepH<4>(a, b, c, d, x[1], 0xa4beea44);
    d = StepH<11>(d, a, b, c, x[4], 0x4bdecfa9);
    c = StepH<16>(c, d, a, b, x[7], 0xf6bb4b60);
    b = StepH<23>(b, c, d, a, x[10], 0xbebfbc70);
    a = StepH<4>(a, b, c, d, x[13], 0x289b7ec6);
    d = StepH<11>(d, a, b, c, x[0], 0xeaa127fa);
    c = StepH<16>(c, d, a, b, x[3], 0xd4ef3085);
    b = StepH<23>(b, c, d, a, x[6], 0x04881d05);
    a = StepH<4>(a, b, c, d, x[9], 0xd9d4d039);
    d = StepH<11>(d, a, b, c, x[12], 0xe6db99e5);
    c = StepH<16>(c, d, a, b, x[15], 0x1fa27cf8);
    b = StepH<23>(b, c, d, a, x[2], 0xc4ac5665);

    a = StepI<6>(a, b, c, d, x[0], 0xf4292244);
    d = StepI<10>(d, a, b, c, x[7], 0x432aff97);
    c = StepI<15>(c, d, a, b, x[14], 0xab9423a7);
    b = StepI<21>(b, c, d, a, x[5], 0xfc93a039);
    a = StepI<6>(a, b, c, d, x[12], 0x655b59c3);
    d = StepI<10>(d, a, b, c, x[3], 0x8f0ccc92);
    c = StepI<15>(c, d, a, b, x[10], 0xffeff47d);
    b = StepI<21>(b, c, d, a, x[1], 0x85845dd1);
    a = StepI<6>(a, b, c, d, x[8], 0x6fa87e4f);
    d = StepI<10>(d, a, b, c, x[15], 0xfe2ce6e0);
    c = StepI<15>(c, d, a, b, x[6], 0xa3014314);
    b = StepI<21>(b, c, d, a, x[13], 0x4e0811a1);
    a = StepI<6>(a, b, c, d, x[4], 0xf7537e82);
    d = StepI<10>(d, a, b, c, x[11], 0xbd3af235);
    c = StepI<15>(c, d, a, b, x[2], 0x2ad7d2bb);
    b = StepI<21>(b, c, d, a, x[9], 0xeb86d391);

    a0 += a;
    b0 += b;
    c0 += c;
    d0 += d;
  }
  chain[0] = a0;
  chain[1] = b0;
  chain[2] = c0;
  chain[3] = d0;
}

namespace {

// The value of each character as a hexadecimal digit, -1 for one that is none: a list of millions
// of digests is read without a branch per character.
constexpr auto kHexDigitValues = [] {
  std::array<int8_t, 256> values{};
  values.fill(-1);
  for (int i = 0; i < 10; ++i) values['0' + i] = static_cast<int8_t>(i);
  for (int i = 0; i < 6; ++i) {
    values['a' + i] = static_cast<int8_t>(10 + i);
    values['A' + i] = static_cast<int8_t>(10 + i);
  }
  return values;
}();

int HexDigitValue(char c) { return kHexDigitValues[static_cast<uint8_t>(c)]; }

}  // namespace

void Md5Start(Md5State& state) {
  state.state[0] = 0x67452301;
  state.state[1] = 0xEFCDAB89;
  state.state[2] = 0x98BADCFE;
  state.state[3] = 0x10325476;
  state.count[0] = 0;
  state.count[1] = 0;
  std::memset(state.buffer, 0, sizeof state.buffer);
}

void Md5Feed(Md5State& state, const void* bytes, uint32_t length) {
  if (length == 0) return;  // `bytes` may then be null, which memcpy must not see
  const uint8_t* input = static_cast<const uint8_t*>(bytes);
  const uint32_t index = (state.count[0] >> 3) & 63;
  const uint32_t bitsLow = length << 3;
  state.count[0] += bitsLow;
  if (state.count[0] < bitsLow) ++state.count[1];
  state.count[1] += length >> 29;

  if (index != 0) {
    const uint32_t room = 64 - index;
    if (length < room) {
      std::memcpy(state.buffer + index, input, length);
      return;
    }
    std::memcpy(state.buffer + index, input, room);
    Md5Compress(state.state, state.buffer, 1);
    input += room;
    length -= room;
  }
  // Whole blocks are hashed where they lie; only the tail is copied.
  Md5Compress(state.state, input, length / 64);
  std::memcpy(state.buffer, input + (length & ~63u), length & 63);
}

Md5Digest Md5Finish(Md5State& state) {
  static constexpr uint8_t kPadding[64] = {0x80};
  uint8_t bitCount[8];
  StoreLittleEndian(bitCount, state.count[0]);
  StoreLittleEndian(bitCount + 4, state.count[1]);
  const uint32_t index = (state.count[0] >> 3) & 63;
  Md5Feed(state, kPadding, index < 56 ? 56 - index : 120 - index);
  Md5Feed(state, bitCount, sizeof bitCount);

  Md5Digest digest;
  for (int i = 0; i < 4; ++i) StoreLittleEndian(digest.data() + 4 * i, state.state[i]);
  std::memset(&state, 0, sizeof state);
  return digest;
}

void Md5FeedAll(Md5State& state, const void* bytes, size_t length) {
  constexpr size_t kMaxPart = size_t{1} << 31;
  const auto* next = static_cast<const uint8_t*>(bytes);
  while (length > 0) {
    const size_t part = length < kMaxPart ? length : kMaxPart;
    Md5Feed(state, next, static_cast<uint32_t>(part));
    next += part;
    length -= part;
  }
}

Md5Digest Md5OfText(std::string_view text) {
  Md5State state;
  Md5Start(state);
  Md5FeedAll(state, text.data(), text.size());
  return Md5Finish(state);
}

std::string Md5Hex(const Md5Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(2 * digest.size(), '\0');
  for (size_t i = 0; i < digest.size(); ++i) {
    text[2 * i] = kDigits[digest[i] >> 4];
    text[2 * i + 1] = kDigits[digest[i] & 0x0F];
  }
  return text;
}

std::optional<Md5Digest> Md5FromHex(std::string_view text) {
  Md5Digest digest;
  if (text.size() != 2 * digest.size()) return std::nullopt;
  for (size_t i = 0; i < digest.size(); ++i) {
    const int high = HexDigitValue(text[2 * i]);
    const int low = HexDigitValue(text[2 * i + 1]);
    if ((high | low) < 0) return std::nullopt;
    digest[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return digest;
}

std::string Md5HexOfText(std::string_view text) { return Md5Hex(Md5OfText(text)); }

}  // namespace parvenel

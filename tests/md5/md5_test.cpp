#include "md5/md5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "reference_md5.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::RandomBytes;
using test_support::ReferenceMd5;

// Feeds `message` in pieces of the given lengths; the last piece takes whatever is left.
Md5Digest DigestInPieces(std::string_view message, const std::vector<size_t>& pieces) {
  Md5State state;
  Md5Start(state);
  size_t at = 0;
  for (const size_t piece : pieces) {
    Md5Feed(state, message.data() + at, static_cast<uint32_t>(piece));
    at += piece;
  }
  Md5Feed(state, message.data() + at, static_cast<uint32_t>(message.size() - at));
  return Md5Finish(state);
}

TEST(Md5HexOfText, PassesTheRfc1321TestSuite) {
  const struct {
    const char* text;
    const char* hex;
  } kSuite[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
       "0",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& known : kSuite) {
    EXPECT_EQ(Md5HexOfText(known.text), known.hex) << '"' << known.text << '"';
  }
}

TEST(Md5HexOfText, TakesTheBytesAsTheyAre) {
  // "加密" in code page 936, and the same word in UTF-8: different bytes, different digests.
  const std::string gbk = "\xBC\xD3\xC3\xDC";
  const std::string utf8 = "\xE5\x8A\xA0\xE5\xAF\x86";
  EXPECT_EQ(Md5HexOfText(gbk), Md5Hex(ReferenceMd5(gbk)));
  EXPECT_EQ(Md5HexOfText(utf8), Md5Hex(ReferenceMd5(utf8)));
  EXPECT_EQ(Md5HexOfText(std::string("a\0b", 3)), Md5Hex(ReferenceMd5(std::string("a\0b", 3))));
}

TEST(Md5Feed, CompressesAWholeBlockAsItArrives) {
  // "abc" padded by hand to one block: 0x80, zeros, then the bit count 24 at byte 56.
  uint8_t block[64] = {'a', 'b', 'c', 0x80};
  block[56] = 24;
  Md5State state;
  Md5Start(state);
  Md5Feed(state, block, sizeof block);
  Md5Digest digest;
  std::memcpy(digest.data(), state.state, digest.size());  // the words are little-endian here
  EXPECT_EQ(Md5Hex(digest), "900150983cd24fb0d6963f7d28e17f72");
}

// Messages whose lengths sit on the padding and block boundaries, each cut at every point, then
// in random pieces: every way of feeding gives the one-shot digest, which is OpenSSL's.
TEST(Md5Feed, PiecewiseEqualsOneShot) {
  std::mt19937 random(7);
  for (const size_t length : {0, 1, 55, 56, 63, 64, 65, 127, 128, 1000}) {
    const std::string message = RandomBytes(length, static_cast<uint32_t>(length));
    const Md5Digest oneShot = Md5OfText(message);
    ASSERT_EQ(oneShot, ReferenceMd5(message)) << "length " << length;
    for (size_t cut = 0; cut <= length; ++cut) {
      ASSERT_EQ(DigestInPieces(message, {cut}), oneShot) << "length " << length << " cut " << cut;
    }
    for (int trial = 0; trial < 20; ++trial) {
      std::vector<size_t> cuts(std::uniform_int_distribution<size_t>(2, 8)(random));
      for (size_t& cut : cuts) cut = std::uniform_int_distribution<size_t>(0, length)(random);
      std::sort(cuts.begin(), cuts.end());
      std::vector<size_t> pieces(cuts.size());
      std::adjacent_difference(cuts.begin(), cuts.end(), pieces.begin());
      ASSERT_EQ(DigestInPieces(message, pieces), oneShot) << "length " << length;
    }
  }
}

TEST(Md5Feed, MatchesTheReferenceOnRandomBuffers) {
  std::mt19937 random(11);
  std::vector<size_t> sizes = {(1 << 20) + 3, 4096, 4095, 4097};
  for (int i = 0; i < 50; ++i)
    sizes.push_back(std::uniform_int_distribution<size_t>(0, 5000)(random));
  for (const size_t size : sizes) {
    const std::string bytes = RandomBytes(size, static_cast<uint32_t>(random()));
    EXPECT_EQ(Md5Hex(Md5OfText(bytes)), Md5Hex(ReferenceMd5(bytes))) << "size " << size;
  }
}

TEST(Md5Finish, LeavesTheStateAllZero) {
  Md5State state;
  Md5Start(state);
  const std::string bytes = RandomBytes(100, 3);  // leaves 36 bytes in the buffer
  Md5Feed(state, bytes.data(), static_cast<uint32_t>(bytes.size()));
  Md5Finish(state);
  Md5State zero;
  std::memset(&zero, 0, sizeof zero);
  EXPECT_EQ(std::memcmp(&state, &zero, sizeof state), 0);
}

TEST(Md5FromHex, ReadsThirtyTwoHexDigitsOfEitherCase) {
  const Md5Digest abc = ReferenceMd5("abc");
  EXPECT_EQ(Md5FromHex("900150983cd24fb0d6963f7d28e17f72"), abc);
  EXPECT_EQ(Md5FromHex("900150983CD24FB0D6963F7D28E17F72"), abc);
  for (const std::string_view wrong :
       {"", "900150983cd24fb0d6963f7d28e17f7", "900150983cd24fb0d6963f7d28e17f722",
        "900150983cd24fb0d6963f7d28e17f7g", " 900150983cd24fb0d6963f7d28e17f7",
        "900150983cd24fb0-d6963f7d28e17f7"}) {
    EXPECT_FALSE(Md5FromHex(wrong).has_value()) << wrong;
  }
}

}  // namespace
}  // namespace parvenel

// MD5 message digests (RFC 1321): a running digest state that each caller keeps, the digest of a
// text, and the digests' hexadecimal text. Whole files are digested by md5_file_reader.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace parvenel {

// How many bytes to read at a time for digesting: enough that the read calls cost little beside
// the hashing, few enough that the bytes stay in the core's cache from the read to the hashing
// (and to the write of a copy that digests them: a copy through buffers of mebibytes ran at a
// fifth of the speed on the machines measured).
inline constexpr size_t kDigestReadBytes = 256 * 1024;

// The running state of one digest computation.
struct Md5State {
  uint32_t state[4];   // the chaining values A, B, C, D
  uint32_t count[2];   // bits fed so far, modulo 2^64, low word first
  uint8_t buffer[64];  // input not yet compressed
};

// The four chaining values as little-endian words, A first.
using Md5Digest = std::array<uint8_t, 16>;

// Sets the initial chaining values, a zero count and a zeroed buffer.
void Md5Start(Md5State& state);

// Absorbs `length` bytes from `bytes`; longer inputs take several calls (Md5FeedAll).
void Md5Feed(Md5State& state, const void* bytes, uint32_t length);

// Md5Feed for inputs of any length, in as many calls as it takes.
void Md5FeedAll(Md5State& state, const void* bytes, size_t length);

// Pads, appends the bit count and returns the digest; then zeroes all of `state`.
Md5Digest Md5Finish(Md5State& state);

// The digest of the text's bytes, as they are (no terminator, no conversion).
Md5Digest Md5OfText(std::string_view text);

// The digest as 32 lower-case hexadecimal characters, high nibble first.
std::string Md5Hex(const Md5Digest& digest);

// The digest written as 32 hexadecimal characters, in either case; nothing for any other text.
std::optional<Md5Digest> Md5FromHex(std::string_view text);

// Md5Hex of Md5OfText.
std::string Md5HexOfText(std::string_view text);

}  // namespace parvenel

// MD5 message digests (RFC 1321): a running digest state that each caller keeps, and the digests
// of a text and of a whole file with their hexadecimal text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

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

// The compression function: folds the 64 bytes at `block` into the chaining values.
void Md5Block(Md5State& state, const uint8_t* block);

// The digest of the text's bytes, as they are (no terminator, no conversion).
Md5Digest Md5OfText(std::string_view text);

// The digest of everything in the file at `path`, of any size, read to its end in blocks of a
// fixed size (so memory does not grow with the file, and a mapping's SIGBUS cannot happen).
// A file that cannot be opened or read (missing, a folder, no permission, a read error) raises
// FileError with the system's reason, and so does one that ends before the size it had when it
// was opened; there is no digest for bytes that were not read.
Md5Digest Md5OfFile(const std::string& path);

// Told how many bytes have been digested so far.
using Md5StepHandler = std::function<void(int64_t bytesDigested)>;

// The digest of `file` from its current position to its end, read as Md5OfFile reads, with
// `afterStep` (when set) called each time another `stepBytes` have been digested, before the next
// read. Raises as Md5OfFile; an exception from `afterStep` passes on.
Md5Digest Md5OfOpenFile(File& file, int64_t stepBytes, const Md5StepHandler& afterStep);

// The digest as 32 lower-case hexadecimal characters, high nibble first.
std::string Md5Hex(const Md5Digest& digest);

// The digest written as 32 hexadecimal characters, in either case; nothing for any other text.
std::optional<Md5Digest> Md5FromHex(std::string_view text);

// Md5Hex of Md5OfText.
std::string Md5HexOfText(std::string_view text);

}  // namespace parvenel

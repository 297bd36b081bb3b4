// The copy step of a split that is asked for digests: the source is read through a buffer of
// the digester's own, and every byte written to a piece goes into two digests, its piece's here
// and the whole source's on a thread of its own, so that the two cost about the time of one.
#pragma once

#include <cstdint>
#include <memory>

#include "md5/background_md5.h"
#include "md5/md5.h"
#include "platform/files.h"

namespace parvenel {

class PieceDigester {
 public:
  // Will read `size` bytes of `source` from its current position, kDigestReadBytes at a
  // time.
  PieceDigester(File& source, int64_t size);

  // Copies the next `count` bytes of the source into `piece` and digests them. A read failure,
  // or a source that ends before its size, raises FileError naming the source; a failed write
  // names the piece.
  void Copy(File& piece, int64_t count);
  // The digest of the bytes copied since the last call: the piece just completed.
  Md5Digest FinishPiece();
  // The digest of every byte copied so far: the whole source once it was all copied.
  Md5Digest FinishSource();

 private:
  void ReadNextChunk();

  // Chunks the source's digest may still be reading while the next ones are read and copied, so
  // that a late start of its thread does not hold up the copy.
  static constexpr size_t kChunks = 4;

  File& source_;
  int64_t unread_;
  std::unique_ptr<uint8_t[]> chunks_;  // kChunks of kDigestReadBytes
  size_t chunksRead_ = 0;
  uint8_t* chunk_ = nullptr;  // the chunk being copied
  size_t chunkLength_ = 0;
  size_t chunkCopied_ = 0;
  Md5State piece_;
  // Last: its thread must be gone before the chunk it reads.
  BackgroundMd5 sourceDigest_;
};

}  // namespace parvenel

#include "split/piece_digester.h"

#include <algorithm>

#include "platform/file_error.h"

namespace parvenel {

PieceDigester::PieceDigester(File& source, int64_t size)
    : source_(source), unread_(size), chunks_(new uint8_t[kChunks * kDigestReadBytes]) {
  Md5Start(piece_);
}

void PieceDigester::Copy(File& piece, int64_t count) {
  while (count > 0) {
    if (chunkCopied_ == chunkLength_) ReadNextChunk();
    const size_t length = std::min(static_cast<size_t>(count), chunkLength_ - chunkCopied_);
    const uint8_t* bytes = chunk_ + chunkCopied_;
    piece.Write(bytes, length);
    Md5Feed(piece_, bytes, static_cast<uint32_t>(length));
    chunkCopied_ += length;
    count -= static_cast<int64_t>(length);
  }
}

Md5Digest PieceDigester::FinishPiece() {
  const Md5Digest digest = Md5Finish(piece_);
  Md5Start(piece_);
  return digest;
}

Md5Digest PieceDigester::FinishSource() { return sourceDigest_.Finish(); }

void PieceDigester::ReadNextChunk() {
  // The source's digest may still be reading the chunk that is to be overwritten.
  sourceDigest_.WaitUntilPending(kChunks - 1);
  chunk_ = chunks_.get() + chunksRead_ % kChunks * kDigestReadBytes;
  const auto wanted = static_cast<size_t>(std::min<int64_t>(kDigestReadBytes, unread_));
  size_t got = 0;
  while (got < wanted) {
    const size_t read = source_.Read(chunk_ + got, wanted - got);
    if (read == 0) break;
    got += read;
  }
  if (wanted == 0 || got < wanted) ThrowFileEnded(source_.Path());
  unread_ -= static_cast<int64_t>(got);
  chunkLength_ = got;
  chunkCopied_ = 0;
  ++chunksRead_;
  sourceDigest_.Feed(chunk_, got);
}

}  // namespace parvenel

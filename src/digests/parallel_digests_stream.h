// One file in a lane of a hasher, and what ends it: its digest, or the error of a mapped file
// that shrank under the hashing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "digests/parallel_digests_work.h"
#include "md5/md5.h"
#include "platform/file_error.h"
#include "platform/file_mapping.h"
#include "platform/files.h"

namespace parvenel::digests {

// One file in a lane of the hasher: read by the hasher into a buffer of its own or mapped, or read
// by its device's thread into chunks.
struct Stream {
  size_t Index = 0;
  Md5State State;
  const uint8_t* Data = nullptr;  // the bytes at hand, not yet hashed
  size_t Length = 0;
  bool Ended = false;  // no bytes come but those at hand
  std::string Error;   // why it ended, when a read failed
  // Read by the hasher:
  File Reading;  // open until it ends
  int64_t ReportedSize = 0;
  int64_t BytesRead = 0;
  uint8_t* Buffer = nullptr;
  // Mapped instead: a window of the file at a time, as far as its size when last looked at.
  bool Mapped = false;
  FileMapping Window;
  int64_t KnownSize = 0;
  // Read by the device's thread:
  DeviceStream* FromDevice = nullptr;
  Chunk* Held = nullptr;  // the chunk that Data is in
};

// Ends a mapped stream with the error, its bytes at hand and its window gone.
void FailMapped(Stream& stream, const FileError& failure);
// Hashes the last bytes at hand of a mapped stream that ended, as FinishStream would, where a file
// that shrinks meanwhile cannot end the program: that raises the shrink error instead.
void FeedMappedTail(Stream& stream);
// Looks at the size of a mapped stream's file, all of which up to the size it knew is at hand or
// hashed: whether the file grew, to be mapped on, as a read would go on. A file shorter than what
// was hashed of it, or than its size at the open, raises the shrink error.
bool MappedFileGrew(Stream& stream);
// Ends a mapped stream whose file shrank under the hashing of its window.
void EndShrunkMapped(Stream& stream);
// The stream's result: its error, or the digest of all its bytes, those at hand included.
FileDigest FinishStream(Stream& stream);

}  // namespace parvenel::digests

#include "digests/parallel_digests_stream.h"

#include <utility>

namespace parvenel::digests {

void FailMapped(Stream& stream, const FileError& failure) {
  stream.Ended = true;
  stream.Error = failure.what();
  stream.Length = 0;
  stream.Window = FileMapping();
}

void FeedMappedTail(Stream& stream) {
  const FileMapping* views[] = {&stream.Window};
  auto feed = [&stream] {
    Md5Feed(stream.State, stream.Data, static_cast<uint32_t>(stream.Length));
  };
  if (ReadMapped(views, feed)) ThrowFileEnded(stream.Reading.Path());
  stream.Length = 0;
  stream.Window = FileMapping();
}

bool MappedFileGrew(Stream& stream) {
  const int64_t size = stream.Reading.Size();
  if (size < stream.BytesRead || (size == stream.BytesRead && size < stream.ReportedSize)) {
    ThrowFileEnded(stream.Reading.Path());
  }
  stream.KnownSize = size;
  return size > stream.BytesRead;
}

void EndShrunkMapped(Stream& stream) {
  try {
    ThrowFileEnded(stream.Reading.Path());
  } catch (const FileError& failure) {
    FailMapped(stream, failure);
  }
}

FileDigest FinishStream(Stream& stream) {
  if (!stream.Error.empty()) return {std::nullopt, std::move(stream.Error)};
  if (stream.Length > 0) Md5Feed(stream.State, stream.Data, static_cast<uint32_t>(stream.Length));
  return {Md5Finish(stream.State), {}};
}

}  // namespace parvenel::digests

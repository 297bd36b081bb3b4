#include "md5/md5_file_reader.h"

#include "platform/file_error.h"
#include "platform/files.h"

namespace parvenel {

// Not a vector: there is no need to zero what the first read overwrites.
Md5FileReader::Md5FileReader() : block_(new uint8_t[kDigestReadBytes]) {}

std::optional<Md5Digest> Md5FileReader::Digest(const std::string& path,
                                               const ReadObserver& observer) {
  File file = File::OpenRead(path);
  return Digest(file, observer);
}

std::optional<Md5Digest> Md5FileReader::Digest(File& file, const ReadObserver& observer) {
  // Read to the end, which may lie past the size reported (files of /proc report 0), but never
  // before it: a file cut short meanwhile has no digest.
  const int64_t reportedSize = file.Size();
  int64_t bytesRead = 0;
  Md5State state;
  Md5Start(state);
  while (const size_t got = file.Read(block_.get(), kDigestReadBytes)) {
    Md5Feed(state, block_.get(), static_cast<uint32_t>(got));
    bytesRead += static_cast<int64_t>(got);
    if (observer && !observer(got)) return std::nullopt;
  }
  if (bytesRead < reportedSize) ThrowFileEnded(file.Path());
  return Md5Finish(state);
}

Md5Digest Md5OfOpenFile(File& file, int64_t stepBytes, const Md5StepHandler& afterStep) {
  int64_t bytesRead = 0;
  int64_t nextStep = stepBytes;
  return *Md5FileReader().Digest(file, [&](size_t got) {
    bytesRead += static_cast<int64_t>(got);
    if (afterStep && bytesRead >= nextStep) {
      afterStep(bytesRead);
      nextStep = bytesRead + stepBytes;
    }
    return true;
  });
}

}  // namespace parvenel

#include "platform/replacement_file.h"

#include "platform/files.h"

// The parts of replacement_file.h that every system shares; the rest is in
// replacement_file_<system>.cpp.

namespace parvenel {

ReplacementFile::~ReplacementFile() {
  if (committed_) return;
  file_ = File();
  if (!temporaryPath_.empty()) DeleteFile(temporaryPath_);
}

}  // namespace parvenel

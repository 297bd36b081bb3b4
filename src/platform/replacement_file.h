// New content for a file, put in its place in one step once complete: until then the old file
// stays as it was, and a run that fails, is stopped or is killed leaves nothing behind.
#pragma once

#include <string>

#include "platform/files.h"

namespace parvenel {

class ReplacementFile {
 public:
  // Opens new content for `path`. A symbolic link is followed: its target gets the content and
  // the link stays. For a regular file, or none yet, the content goes into an unnamed file in the
  // target's folder (a hidden named one where the file system has no unnamed files, and always on
  // Windows) with the old file's permission bits from the start (a new one's follow the umask; on
  // Windows the folder's inherited rights). A FIFO or a device is written directly. A folder, or
  // a folder that cannot be written (on Windows also a read-only file), raises FileError; every
  // error names `path`.
  explicit ReplacementFile(std::string path);
  // Removes the new content unless Commit() has put it in place.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  File& Stream() { return file_; }

  // Syncs the content, closes it and puts it in the place of the old file in one step (on
  // Windows with what the old file had besides its content: its attributes, creation time,
  // access rules and named streams, taken over before the sync), then syncs the folder, so that
  // the new file is on the disk, under its name, when this returns; a FIFO or a device is synced
  // where the system can. Raises FileError, and removes the new content, when that fails before the
  // rename: the old file is then as it was. A failed sync of the folder raises too, with the new
  // file in place already (its content on the disk, its name maybe not).
  void Commit();

 private:
  std::string path_;           // as the caller named it; errors name it
  std::string target_;         // what it names once links are followed
  std::string temporaryPath_;  // the hidden name of the content, once it has one
  File file_;
  bool direct_ = false;   // a FIFO or device, written in place
  bool unnamed_ = false;  // an unnamed file (Linux's O_TMPFILE) without a name yet
  bool committed_ = false;
};

}  // namespace parvenel

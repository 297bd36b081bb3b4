// The file a join writes: a new temporary file beside the output, put in the output's place only
// when the join is complete, so a failed or stopped join leaves an earlier file of that name as
// it was.
#pragma once

#include <string>

#include "platform/files.h"

namespace parvenel {

class JoinOutput {
 public:
  // Creates the temporary file, hidden and uniquely named, in the folder of `outputPath`. Raises
  // FileError when it cannot be created or when `outputPath` is a folder.
  explicit JoinOutput(std::string outputPath);
  // Removes the temporary file unless Commit() has put it in place.
  ~JoinOutput();
  JoinOutput(const JoinOutput&) = delete;
  JoinOutput& operator=(const JoinOutput&) = delete;

  File& Stream() { return file_; }
  const std::string& TemporaryPath() const { return temporaryPath_; }
  // Closes the file and renames it to the output path, replacing any file there; a replaced file
  // hands on its permission bits. Raises FileError; the temporary file is then removed.
  void Commit();

 private:
  std::string outputPath_;
  std::string temporaryPath_;
  File file_;
  bool committed_ = false;
};

}  // namespace parvenel

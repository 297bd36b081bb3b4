#include "result_folder.h"

#include "platform/file_error.h"
#include "platform/files.h"
#include "platform/new_directory.h"
#include "platform/path_text.h"

namespace parvenel {

std::string CreateResultFolder(const std::string& destination, const std::string& timeText) {
  const std::string base = destination + "result" + timeText;
  std::string path = base;
  // mkdir itself decides who gets a name, so two runs in the same second never share one.
  for (int suffix = 2; !CreateNewDirectory(path); ++suffix) {
    path = base + "_" + std::to_string(suffix);
  }
  try {
    SyncDirectory(destination);
  } catch (const FileError&) {
    DeleteEmptyDirectory(path);
    throw;
  }
  return WithTrailingSeparator(path);
}

}  // namespace parvenel

#include "join/join_output.h"

#include <cerrno>
#include <random>
#include <utility>

#include "platform/file_error.h"
#include "platform/file_mode.h"
#include "platform/path_text.h"

namespace parvenel {

namespace {

constexpr int kAttempts = 100;
constexpr int kRandomLetters = 6;
// Keeps "." + name + ".parvenel-XXXXXX" within the 255 bytes a file name may have.
constexpr size_t kNameBytesKept = 200;

std::string TemporaryPathBeside(const std::string& outputPath, std::random_device& random) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  std::string name = ".";
  name += FileNameOf(outputPath).substr(0, kNameBytesKept);
  name += ".parvenel-";
  for (int i = 0; i < kRandomLetters; ++i) name += kLetters[pick(random)];
  return WithTrailingSeparator(FolderOf(outputPath)) + name;
}

bool NameTaken(const std::string& path) { return FileExists(path) || DirectoryExists(path); }

}  // namespace

JoinOutput::JoinOutput(std::string outputPath) : outputPath_(std::move(outputPath)) {
  // Found here rather than at the rename, after the whole join was written for nothing.
  if (DirectoryExists(outputPath_)) ThrowSystemError(EISDIR, outputPath_);
  std::random_device random;
  for (int attempt = 1;; ++attempt) {
    temporaryPath_ = TemporaryPathBeside(outputPath_, random);
    try {
      file_ = File::CreateNew(temporaryPath_);
      return;
    } catch (const FileError&) {
      // Only a name that someone else took is worth another draw.
      if (attempt == kAttempts || !NameTaken(temporaryPath_)) throw;
    }
  }
}

JoinOutput::~JoinOutput() {
  if (committed_) return;
  file_ = File();
  DeleteFile(temporaryPath_);
}

void JoinOutput::Commit() {
  CopyPermissions(outputPath_, file_);
  file_.Close();
  RenameFile(temporaryPath_, outputPath_);
  committed_ = true;
}

}  // namespace parvenel

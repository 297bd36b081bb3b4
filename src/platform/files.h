// Files and folders as the engines see them. Paths are UTF-8 text; every failure is a FileError
// with the system's reason and the path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace parvenel {

// What the system knows an open file by: a descriptor on POSIX, a HANDLE on Windows; both
// systems' "none" is -1.
using FileHandle = intptr_t;
inline constexpr FileHandle kNoFileHandle = -1;

// An open file, closed when it goes out of scope.
class File {
 public:
  // Opens an existing file for reading; others may go on reading and writing it.
  static File OpenRead(const std::string& path);
  // Opens the path for reading when it names a regular file (or a link to one), in one step, so
  // the file checked is the file read. Returns nothing, opening nothing, when it names no file
  // (missing, empty, a folder, a FIFO, a device: never waits on one); other failures raise.
  static std::optional<File> OpenIfRegular(const std::string& path);
  // Opens the path for reading when it names a regular file (or a link to one), without waiting
  // on what it names, and sets `size` to the size the system reports (which files of /proc and
  // /sys do not hold to). Returns nothing, opening nothing, for anything else (a FIFO, which
  // OpenRead then opens as it waits for a writer; a device; a folder). Raises as OpenRead does.
  static std::optional<File> OpenRegularForReading(const std::string& path, int64_t& size);
  // Creates the file, or truncates an existing one, for writing.
  static File CreateOrTruncate(const std::string& path);
  // Creates a file that must not exist yet (never follows or replaces anything).
  static File CreateNew(const std::string& path);

  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  bool IsOpen() const { return handle_ != kNoFileHandle; }
  FileHandle Handle() const { return handle_; }
  const std::string& Path() const { return path_; }
  // Length in bytes.
  int64_t Size() const;
  // Reads up to `length` bytes at the current position; returns the count, 0 at the end.
  size_t Read(void* buffer, size_t length);
  // Whether the system holds the bytes from `offset` on, `length` of them, all in memory, where a
  // read finds them without waiting on a disk. The range lies within the file. Only looks, and
  // reads nothing ahead: false where the system cannot tell (as on Windows).
  bool IsCached(int64_t offset, int64_t length) const;
  // Writes all `length` bytes at the current position.
  void Write(const void* buffer, size_t length);
  // Puts what was written on the disk, content and size (fdatasync; FlushFileBuffers on
  // Windows), before it returns. A file that the system cannot sync (a pipe, a terminal) passes.
  // A failure raises FileError: the bytes may be lost, and a second sync would not bring them back.
  void Sync();
  // Closes the file, reporting a failure that the last writes met (a full disk, say).
  void Close();

 private:
  friend class StreamCopier;
  friend class ReplacementFile;

  File(FileHandle handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  // The system's close: ignoring its failure, for a file given up; reporting it, for Close.
  static void Release(FileHandle handle) noexcept;
  static void CloseReporting(FileHandle handle, const std::string& path);
  // Read and Write without the fault seam, for the copier, which strikes once per copy itself.
  size_t ReadRaw(void* buffer, size_t length);
  void WriteAll(const void* buffer, size_t length);
  FileHandle handle_ = kNoFileHandle;
  std::string path_;
};

// Copies byte counts from the current position of one open file to that of another: in the
// kernel where it can (Linux's copy_file_range), else through one buffer that lives as long as
// the copier.
// A failure raises FileError naming the file that failed: the source for a read, the target for a
// write.
class StreamCopier {
 public:
  StreamCopier();
  // Copies exactly `count` bytes; a source that ends early raises FileError.
  void Copy(File& from, File& to, int64_t count);
  // Copies `most` bytes, fewer only where the source ends, and returns the count: 0 only at the
  // source's end, which may lie past the size it reports (files of /proc report 0).
  int64_t CopySome(File& from, File& to, int64_t most);

 private:
  void StrikeDueFaults(File& from, File& to, int64_t count);
  // One system call's worth, up to `most` bytes; 0 only at the source's end.
  int64_t Transfer(File& from, File& to, int64_t most);

  bool kernelCopy_ = true;
  std::vector<char> buffer_;
};

// A regular file, or a link to one.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Removes a file; returns false when it could not (it did not exist, say).
bool DeleteFile(const std::string& path) noexcept;
// Removes an empty folder; returns false when it could not.
bool DeleteEmptyDirectory(const std::string& path) noexcept;
// Replaces `to` by `from` in one step (on Windows written through to the disk).
void RenameFile(const std::string& from, const std::string& to);
// Puts the folder's entries on the disk (the names of the files created or renamed in it) before
// it returns; a failure raises FileError. Windows has no such call for a program: its file system
// journals the entries, and only the fault seam sees the call there.
void SyncDirectory(const std::string& path);
// True when both paths name the same existing file, whatever their spelling.
bool SameFile(const std::string& a, const std::string& b);

enum class EntryKind { kFile, kDirectory };

struct DirectoryEntry {
  std::string Name;
  EntryKind Kind;
  bool Hidden;  // POSIX: the name starts with "."; Windows: the entry has the hidden attribute
};

// The folder's regular files (links to them included) and sub-folders, in the order the file
// system returns them, without "." and "..". Other kinds (FIFOs, sockets, devices, volume labels)
// never appear. On Windows, system files are files like any other.
std::vector<DirectoryEntry> ListDirectory(const std::string& path);

}  // namespace parvenel

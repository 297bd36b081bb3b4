#include "md5/md5_file_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "reference_md5.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::RandomBytes;
using test_support::ReferenceMd5;
using test_support::TempDir;
using test_support::WriteFile;

class Md5FileReaderTest : public ::testing::Test {
 protected:
  // The text of the FileError that digesting `path` raises, or "" when it gives a digest.
  std::string DigestError(const std::string& path) {
    try {
      reader_.Digest(path);
    } catch (const FileError& error) {
      return error.what();
    }
    return "";
  }

  TempDir dir_;
  Md5FileReader reader_;
};

TEST_F(Md5FileReaderTest, EmptyFileHasTheEmptyInputDigest) {
  WriteFile(dir_ / "empty", "");
  EXPECT_EQ(Md5Hex(*reader_.Digest(dir_ / "empty")), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(Md5FileReaderTest, DigestsFileAfterFileWithOneReader) {
  // Up to several read blocks and a ragged end.
  for (const size_t size :
       {size_t{0}, size_t{1}, size_t{256 * 1024}, size_t{3 * 1024 * 1024 + 1}}) {
    const std::string bytes = RandomBytes(size, size);
    WriteFile(dir_ / "file", bytes);
    const std::optional<Md5Digest> digest = reader_.Digest(dir_ / "file");
    ASSERT_TRUE(digest.has_value());
    EXPECT_EQ(Md5Hex(*digest), Md5Hex(ReferenceMd5(bytes))) << size;
  }
  EXPECT_THROW(reader_.Digest(dir_ / "missing"), FileError);
}

TEST_F(Md5FileReaderTest, TellsEachReadAndStopsWhenTheObserverSaysSo) {
  const std::string bytes = RandomBytes(1024 * 1024 + 5, 2);
  WriteFile(dir_ / "file", bytes);

  std::vector<size_t> reads;
  const auto all = reader_.Digest(dir_ / "file", [&](size_t got) {
    reads.push_back(got);
    return true;
  });
  ASSERT_TRUE(all.has_value());
  size_t total = 0;
  for (const size_t got : reads) total += got;
  EXPECT_EQ(total, bytes.size());
  EXPECT_GT(reads.size(), 1u);

  int seen = 0;
  EXPECT_FALSE(reader_.Digest(dir_ / "file", [&](size_t) { return ++seen < 2; }).has_value());
  EXPECT_EQ(seen, 2);
}

TEST_F(Md5FileReaderTest, AnOpenFileIsDigestedInStepsWithTheBytesSoFar) {
  constexpr int64_t kStep = 1 << 20;
  const std::string content = RandomBytes(2 * kStep + 17, 6);
  WriteFile(dir_ / "data", content);
  File file = File::OpenRead(dir_ / "data");
  std::vector<int64_t> steps;

  const Md5Digest digest =
      Md5OfOpenFile(file, kStep, [&](int64_t bytesDigested) { steps.push_back(bytesDigested); });

  EXPECT_EQ(digest, ReferenceMd5(content));
  EXPECT_EQ(steps, (std::vector<int64_t>{kStep, 2 * kStep}));
}

TEST_F(Md5FileReaderTest, PathsThatAreNoReadableFileRaiseFileError) {
#ifdef _WIN32
  GTEST_SKIP() << "the reasons are the system's texts in the user's language; files_win32_test "
                  "checks their form";
#endif
  EXPECT_EQ(DigestError(dir_ / "missing"), "No such file or directory: " + (dir_ / "missing"));
  EXPECT_EQ(DigestError(dir_.Path()), "Is a directory: " + dir_.Path());
}

TEST_F(Md5FileReaderTest, AReadErrorOrAFileCutShortMidwayRaisesFileError) {
  const std::string path = dir_ / "big";
  for (const FileOperation operation : {FileOperation::kRead, FileOperation::kShortRead}) {
    WriteFile(path, RandomBytes(3 << 20, 5));  // several read blocks
    const ScopedFileFault fault(operation, FaultTarget::Exactly(path), 3);
    const std::string error = DigestError(path);
    EXPECT_TRUE(fault.Struck());
    ASSERT_GT(error.size(), path.size());
    EXPECT_EQ(error.substr(error.size() - path.size()), path);
  }
}

TEST_F(Md5FileReaderTest, AFileThatCannotBeOpenedRaisesFileError) {
  WriteFile(dir_ / "locked", "abc");
  const ScopedFileFault denied(FileOperation::kOpen, FaultTarget::Exactly(dir_ / "locked"), 1,
                               EACCES);
  EXPECT_EQ(DigestError(dir_ / "locked"), "Permission denied: " + (dir_ / "locked"));
}

// 4 GiB of hashing on each side: by far the slowest test here, so one file and one build.
TEST_F(Md5FileReaderTest, SparseFileOver4GiBMatchesTheReference) {
#ifdef PARVENEL_SANITIZE
  GTEST_SKIP() << "runs in the optimised build: unoptimised and instrumented it takes minutes, "
                  "and the smaller files take the sanitizers through the same code";
#endif
#ifdef _WIN32
  GTEST_SKIP() << "sparse files are made by POSIX calls here, and hashing 4 GiB twice under Wine "
                  "takes minutes; the 64-bit counts are the same code on every system";
#else
  constexpr off_t kSize = (off_t{4} << 30) + 4097;  // past 2^32 bytes, not a whole block
  const std::string path = dir_ / "sparse";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, kSize), 0);
  const std::string head = RandomBytes(1000, 1);
  const std::string tail = RandomBytes(3000, 2);
  ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 12345), static_cast<ssize_t>(head.size()));
  ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), kSize - 3100),
            static_cast<ssize_t>(tail.size()));
  ASSERT_EQ(::close(fd), 0);

  EXPECT_EQ(Md5Hex(*reader_.Digest(path)), Md5Hex(test_support::ReferenceMd5OfFile(path)));
#endif
}

}  // namespace
}  // namespace parvenel

// The many-file engine in the process: every kernel and number of hashers against the reference
// MD5, and files that fail or shrink while they are read.
#include "digests/parallel_digests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "assorted_files.h"
#ifndef _WIN32
#include "page_cache.h"
#endif
#include "platform/file_faults.h"
#include "platform/file_mapping.h"
#include "reference_md5.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::TempDir;

constexpr size_t kMiB = 1024 * 1024;

// Waits for every result in turn; a result that never comes fails the test instead of hanging it.
std::vector<FileDigest> DigestAll(const std::vector<std::string>& paths, unsigned hashers,
                                  Md5Kernels kernels = Md5Kernels()) {
  ParallelDigests digests(hashers, std::move(kernels));
  digests.Add(paths);
  std::vector<FileDigest> results;
  while (results.size() < paths.size()) {
    const size_t before = results.size();
    digests.TakeResults(results, std::chrono::seconds(60));
    if (results.size() == before) {
      ADD_FAILURE() << "no result for " << paths[before];
      break;
    }
  }
  return results;
}

std::string HexOf(const FileDigest& result) {
  return result.Digest ? Md5Hex(*result.Digest) : "error: " + result.Error;
}

struct KernelChoice {
  const char* Name;
  Md5CpuFeatures Features;

  friend void PrintTo(const KernelChoice& choice, std::ostream* out) { *out << choice.Name; }
};

// Each kernel alone with the scalar one, and all together; AVX2 alone also where AVX-512 is.
const KernelChoice kKernelChoices[] = {{"scalar", {}},
                                       {"avx2", {.Avx2 = true}},
                                       {"avx512", {.Avx512f = true}},
                                       {"all", {.Avx2 = true, .Avx512f = true}}};

class ParallelDigestsTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ / name;
    test_support::WriteFile(path, bytes);
    return path;
  }

  TempDir dir_;
};

// The assorted files, which take turns between memory and the disk.
class ParallelDigestsKernels
    : public ParallelDigestsTest,
      public ::testing::WithParamInterface<std::tuple<KernelChoice, unsigned>> {
 protected:
  void SetUp() override {
    const std::vector<std::string> contents = test_support::WriteAssortedFiles(dir_);
    for (size_t i = 0; i < contents.size(); ++i) {
      paths_.push_back(dir_ / ("f" + std::to_string(i)));
      expected_.push_back(Md5Hex(test_support::ReferenceMd5(contents[i])));
    }
  }

  std::vector<std::string> paths_;
  std::vector<std::string> expected_;
};

TEST_P(ParallelDigestsKernels, GivesTheReferenceDigestOfEveryFile) {
  const auto& [choice, hashers] = GetParam();
  const Md5CpuFeatures cpu = DetectMd5CpuFeatures();
  if ((choice.Features.Avx2 && !cpu.Avx2) || (choice.Features.Avx512f && !cpu.Avx512f)) {
    GTEST_SKIP() << "this CPU has no " << choice.Name;
  }
  const std::vector<FileDigest> results = DigestAll(paths_, hashers, Md5Kernels(choice.Features));
  ASSERT_EQ(results.size(), paths_.size());
  for (size_t i = 0; i < paths_.size(); ++i)
    EXPECT_EQ(HexOf(results[i]), expected_[i]) << paths_[i];
}

INSTANTIATE_TEST_SUITE_P(KernelsAndHashers, ParallelDigestsKernels,
                         ::testing::Combine(::testing::ValuesIn(kKernelChoices),
                                            ::testing::Values(1u, 4u)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).Name) + "_" +
                                  std::to_string(std::get<1>(info.param)) + "_hashers";
                         });

// A large file that fails or ends early in its middle, between files that are read whole: the
// failure is that file's result alone.
TEST_F(ParallelDigestsTest, AReadFailingOrAFileShrinkingHalfWayIsThatFilesResult) {
  const std::string before = test_support::RandomBytes(70000, 1);
  const std::string after = test_support::RandomBytes(3 * kMiB, 2);
  for (const FileOperation operation : {FileOperation::kRead, FileOperation::kShortRead}) {
    for (const unsigned hashers : {1u, 3u}) {
      const std::vector<std::string> paths = {
          Write("before", before), Write("large", test_support::RandomBytes(6 * kMiB, 3)),
          Write("after", after)};
      const ScopedFileFault fault(operation, FaultTarget::EndingWith("/large"), 2);
      const std::vector<FileDigest> results = DigestAll(paths, hashers);
      ASSERT_EQ(results.size(), 3u);
      EXPECT_TRUE(fault.Struck());
      EXPECT_EQ(HexOf(results[0]), Md5Hex(test_support::ReferenceMd5(before)));
      EXPECT_FALSE(results[1].Digest);
      EXPECT_TRUE(results[1].Error.ends_with(": " + paths[1])) << results[1].Error;
      if (operation == FileOperation::kShortRead) {
        EXPECT_EQ(results[1].Error, "文件在读取中途变短了: " + paths[1]);
      }
      EXPECT_EQ(HexOf(results[2]), Md5Hex(test_support::ReferenceMd5(after)));
    }
  }
}

// A lone hasher maps the large files that memory holds. One shrinks under the hashing: its hard
// link is cut short where its first window is mapped, after the file's own first window was, and
// before that is hashed. Both get the shrink error, and the files hashed in the lanes beside them
// their digests.
TEST_F(ParallelDigestsTest, AFileShrinkingUnderItsHashingIsThatFilesResultAlone) {
  if (!FileMapping::Supported()) GTEST_SKIP() << "this system maps no files";
  if (Md5Kernels().MaxLanes() < 4) GTEST_SKIP() << "the files would be hashed one after another";
  const std::string before = test_support::RandomBytes(70000, 1);
  const std::string after = test_support::RandomBytes(3 * kMiB, 2);
  const std::vector<std::string> paths = {Write("before", before),
                                          Write("large", test_support::RandomBytes(3 * kMiB, 3)),
                                          dir_ / "link", Write("after", after)};
  std::filesystem::create_hard_link(paths[1], paths[2]);
  const ScopedFileFault cut(FileOperation::kShortRead, FaultTarget::Exactly(paths[2]));
  const std::vector<FileDigest> results = DigestAll(paths, 1);
  ASSERT_EQ(results.size(), 4u);
  EXPECT_TRUE(cut.Struck());
  EXPECT_EQ(HexOf(results[0]), Md5Hex(test_support::ReferenceMd5(before)));
  EXPECT_EQ(HexOf(results[1]), "error: 文件在读取中途变短了: " + paths[1]);
  EXPECT_EQ(HexOf(results[2]), "error: 文件在读取中途变短了: " + paths[2]);
  EXPECT_EQ(HexOf(results[3]), Md5Hex(test_support::ReferenceMd5(after)));
}

// The hashers' files are their threads' own, so a file of the disk is opened again by its device's
// thread: an open failing there (the file gone meanwhile) is that file's result alone.
TEST_F(ParallelDigestsTest, AFileOfTheDiskThatCannotBeOpenedAgainIsThatFilesResult) {
  const std::vector<std::string> paths = {Write("before", "abc"),
                                          Write("large", test_support::RandomBytes(2 * kMiB, 1)),
                                          Write("after", "def")};
#ifndef _WIN32
  if (test_support::OnTmpfs(dir_.Path())) {
    GTEST_SKIP() << "tmpfs holds every file in memory, where the hashers read it themselves";
  }
  test_support::DropFromPageCache(paths[1]);
#endif
  const ScopedFileFault gone(FileOperation::kOpen, FaultTarget::EndingWith("/large"), 2, ENOENT);
  const std::vector<FileDigest> results = DigestAll(paths, 2);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(gone.Struck());
  EXPECT_EQ(HexOf(results[0]), Md5Hex(test_support::ReferenceMd5("abc")));
  EXPECT_FALSE(results[1].Digest);
  EXPECT_TRUE(results[1].Error.ends_with(": " + paths[1])) << results[1].Error;
  EXPECT_EQ(HexOf(results[2]), Md5Hex(test_support::ReferenceMd5("def")));
}

}  // namespace
}  // namespace parvenel

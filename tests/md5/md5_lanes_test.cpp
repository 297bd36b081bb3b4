#include "md5/md5_lanes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lanes_driver.h"
#include "reference_md5.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

// The kernel of that name on this CPU, or none when the CPU lacks its instructions.
const Md5LaneKernel* KernelNamed(const std::string& name) {
  static const Md5Kernels kernels;
  for (const Md5LaneKernel& kernel : kernels.All()) {
    if (kernel.Name == name) return &kernel;
  }
  return nullptr;
}

void ExpectReferenceDigests(const Md5LaneKernel& kernel, const std::vector<std::string>& messages,
                            const std::function<size_t(size_t)>& mostBlocks) {
  const std::vector<std::string_view> views(messages.begin(), messages.end());
  const std::vector<Md5Digest> digests =
      test_support::DigestThroughLanes(kernel, views, mostBlocks);
  for (size_t i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(Md5Hex(digests[i]), Md5Hex(test_support::ReferenceMd5(messages[i])))
        << kernel.Name << ", message " << i << " of " << messages[i].size() << " bytes";
  }
}

class Md5LanesTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    kernel_ = KernelNamed(GetParam());
    if (kernel_ == nullptr) GTEST_SKIP() << "this CPU cannot run " << GetParam();
  }

  const Md5LaneKernel* kernel_ = nullptr;
};

// The lengths around one block and its padding, each lane's own bytes, more messages than lanes
// so that lanes are refilled, and kernel calls cut short at varying points.
TEST_P(Md5LanesTest, LengthsAroundTheBlockAndItsPadding) {
  const size_t kLengths[] = {0, 1, 55, 56, 63, 64, 65, 119, 120, 127, 128, 129, 1000, 4096};
  std::vector<std::string> messages;
  for (int copy = 0; copy < 3; ++copy) {
    for (const size_t length : kLengths) {
      messages.push_back(test_support::RandomBytes(length, 100 * copy + length));
    }
  }
  ExpectReferenceDigests(*kernel_, messages, [](size_t) { return 1 << 20; });
  ExpectReferenceDigests(*kernel_, messages, [](size_t round) { return round % 5 + 1; });
}

// One lane goes on for megabytes while the others end and are refilled many times over.
TEST_P(Md5LanesTest, OneLongStreamBesideManyShortOnes) {
  std::vector<std::string> messages = {test_support::RandomBytes(3 << 20, 7)};
  for (size_t i = 0; i < 5 * kernel_->Lanes; ++i) {
    messages.push_back(test_support::RandomBytes(64 * i + i % 64, i));
  }
  messages.push_back(test_support::RandomBytes((1 << 20) + 17, 8));
  ExpectReferenceDigests(*kernel_, messages, [](size_t round) { return 3 + round % 11; });
}

// Lanes that are never filled must not disturb those in use.
TEST_P(Md5LanesTest, FewerStreamsThanLanes) {
  ExpectReferenceDigests(*kernel_,
                         {test_support::RandomBytes(640, 1), test_support::RandomBytes(6400, 2)},
                         [](size_t) { return 1000; });
}

INSTANTIATE_TEST_SUITE_P(EveryKernel, Md5LanesTest,
                         ::testing::Values("scalar", "avx2", "avx2x2", "avx2x3", "avx512",
                                           "avx512x2"),
                         [](const auto& info) { return info.param; });

TEST(Md5KernelsTest, WithoutVectorInstructionsEverythingIsScalar) {
  const Md5Kernels kernels(Md5CpuFeatures{});
  ASSERT_EQ(kernels.All().size(), 1u);
  for (const size_t streams : {1, 2, 16, 1000}) {
    EXPECT_STREQ(kernels.For(streams).Name, "scalar") << streams;
  }
  EXPECT_EQ(kernels.MaxLanes(), 1u);
}

// One stream goes to the scalar kernel, as many streams as a kernel's lanes to one that leaves
// none idle, and many to the fastest.
TEST(Md5KernelsTest, TheChoiceFollowsTheStreamsReady) {
  const Md5Kernels avx2({.Avx2 = true});
  const Md5Kernels avx512({.Avx2 = true, .Avx512f = true});
  const struct {
    const Md5Kernels& Kernels;
    size_t Streams;
    const char* Expected;
  } kCases[] = {
      {avx2, 1, "scalar"},    {avx2, 8, "avx2"},         {avx2, 16, "avx2x2"},
      {avx2, 100, "avx2x3"},  {avx512, 1, "scalar"},     {avx512, 8, "avx512"},
      {avx512, 16, "avx512"}, {avx512, 100, "avx512x2"},
  };
  for (const auto& c : kCases) {
    EXPECT_STREQ(c.Kernels.For(c.Streams).Name, c.Expected) << c.Streams << " streams";
  }
  EXPECT_EQ(avx2.MaxLanes(), 24u);
  EXPECT_EQ(avx512.MaxLanes(), 32u);
}

// The lanes' chaining values and bit counts are those Md5Feed leaves, so the scalar code can take
// over mid-stream.
TEST(Md5FeedLanesTest, LeavesTheStateMd5FeedLeaves) {
  const Md5Kernels kernels;
  const Md5LaneKernel& widest = kernels.All().back();
  const std::string bytes = test_support::RandomBytes(64 * 9, 3);
  Md5State fed, laned;
  Md5Start(fed);
  Md5Start(laned);
  Md5Feed(fed, bytes.data(), static_cast<uint32_t>(bytes.size()));
  Md5Lane lane{&laned, reinterpret_cast<const uint8_t*>(bytes.data())};
  Md5FeedLanes(widest, {&lane, 1}, 9);
  EXPECT_EQ(lane.Blocks, reinterpret_cast<const uint8_t*>(bytes.data()) + bytes.size());
  EXPECT_EQ(std::vector<uint32_t>(laned.state, laned.state + 4),
            std::vector<uint32_t>(fed.state, fed.state + 4));
  EXPECT_EQ(laned.count[0], fed.count[0]);
  EXPECT_EQ(laned.count[1], fed.count[1]);
}

}  // namespace
}  // namespace parvenel

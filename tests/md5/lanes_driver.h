// Digests of many messages through one lane kernel, as a program hashing many files drives it: a
// lane whose message ran out of whole blocks is finished by the scalar code and refilled with the
// next message at once. Shared by the lanes' tests and their fuzz target.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "md5/md5.h"
#include "md5/md5_lanes.h"

namespace parvenel::test_support {

// `mostBlocks(round)` caps each kernel call at that many blocks (at least 1), so that the calls and
// the lanes' ends fall at different moments.
inline std::vector<Md5Digest> DigestThroughLanes(const Md5LaneKernel& kernel,
                                                 const std::vector<std::string_view>& messages,
                                                 const std::function<size_t(size_t)>& mostBlocks) {
  struct Slot {
    size_t Message;
    Md5State State;
    size_t Offset;  // bytes of the message folded so far
  };
  std::vector<Md5Digest> digests(messages.size());
  std::vector<std::optional<Slot>> slots(kernel.Lanes);
  size_t next = 0;
  const auto wholeBlocksLeft = [&](const Slot& slot) {
    return (messages[slot.Message].size() - slot.Offset) / 64;
  };
  for (size_t round = 0;; ++round) {
    for (std::optional<Slot>& slot : slots) {
      while (!slot && next < messages.size()) {
        slot.emplace(Slot{next++, {}, 0});
        Md5Start(slot->State);
        if (wholeBlocksLeft(*slot) > 0) break;
        const std::string_view message = messages[slot->Message];
        Md5FeedAll(slot->State, message.data(), message.size());
        digests[slot->Message] = Md5Finish(slot->State);
        slot.reset();
      }
    }
    std::vector<Md5Lane> lanes;
    size_t blocks = std::max<size_t>(1, mostBlocks(round));
    for (std::optional<Slot>& slot : slots) {
      if (!slot) continue;
      lanes.push_back({&slot->State, reinterpret_cast<const uint8_t*>(
                                         messages[slot->Message].data() + slot->Offset)});
      blocks = std::min(blocks, wholeBlocksLeft(*slot));
    }
    if (lanes.empty()) return digests;
    Md5FeedLanes(kernel, lanes, blocks);
    for (std::optional<Slot>& slot : slots) {
      if (!slot) continue;
      slot->Offset += 64 * blocks;
      if (wholeBlocksLeft(*slot) > 0) continue;
      const std::string_view tail = messages[slot->Message].substr(slot->Offset);
      Md5Feed(slot->State, tail.data(), static_cast<uint32_t>(tail.size()));
      digests[slot->Message] = Md5Finish(slot->State);
      slot.reset();
    }
  }
}

}  // namespace parvenel::test_support

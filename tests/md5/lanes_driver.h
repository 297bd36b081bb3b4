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

namespace parvenel::testing {

// `mostBlocks(round)` caps each kernel call at that many blocks (at least 1), so that the calls and
// the lanes' ends fall at different moments.
inline std::vector<Md5Digest> DigestThroughLanes(const Md5LaneKernel& kernel,
                                                 const std::vector<std::string_view>& messages,
                                                 const std::function<size_t(size_t)>& mostBlocks) {
  struct Slot {
    size_t message;
    Md5State state;
    size_t offset;  // bytes of the message folded so far
  };
  std::vector<Md5Digest> digests(messages.size());
  std::vector<std::optional<Slot>> slots(kernel.Lanes);
  size_t next = 0;
  const auto wholeBlocksLeft = [&](const Slot& slot) {
    return (messages[slot.message].size() - slot.offset) / 64;
  };
  for (size_t round = 0;; ++round) {
    for (std::optional<Slot>& slot : slots) {
      while (!slot && next < messages.size()) {
        slot.emplace(Slot{next++, {}, 0});
        Md5Start(slot->state);
        if (wholeBlocksLeft(*slot) > 0) break;
        const std::string_view message = messages[slot->message];
        Md5FeedAll(slot->state, message.data(), message.size());
        digests[slot->message] = Md5Finish(slot->state);
        slot.reset();
      }
    }
    std::vector<Md5Lane> lanes;
    size_t blocks = std::max<size_t>(1, mostBlocks(round));
    for (std::optional<Slot>& slot : slots) {
      if (!slot) continue;
      lanes.push_back({&slot->state, reinterpret_cast<const uint8_t*>(
                                         messages[slot->message].data() + slot->offset)});
      blocks = std::min(blocks, wholeBlocksLeft(*slot));
    }
    if (lanes.empty()) return digests;
    Md5FeedLanes(kernel, lanes, blocks);
    for (std::optional<Slot>& slot : slots) {
      if (!slot) continue;
      slot->offset += 64 * blocks;
      if (wholeBlocksLeft(*slot) > 0) continue;
      const std::string_view tail = messages[slot->message].substr(slot->offset);
      Md5Feed(slot->state, tail.data(), static_cast<uint32_t>(tail.size()));
      digests[slot->message] = Md5Finish(slot->state);
      slot.reset();
    }
  }
}

}  // namespace parvenel::testing

// How far a run goes between two pumps of its host.
#pragma once

#include <cstdint>

namespace parvenel {

// Most bytes a run copies between two pumps of the host (and two looks at its stop flag).
inline constexpr int64_t kStepBytes = 4 * 1024 * 1024;

}  // namespace parvenel

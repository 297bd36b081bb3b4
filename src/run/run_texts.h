// What the runs share: the captions of their message boxes and the size of one step.
#pragma once

#include <cstdint>

namespace parvenel {

inline constexpr char kErrorCaption[] = "错误提示";
inline constexpr char kInformationCaption[] = "提示信息";

// Most bytes a run copies between two pumps of the host (and two looks at its stop flag).
inline constexpr int64_t kStepBytes = 4 * 1024 * 1024;

}  // namespace parvenel

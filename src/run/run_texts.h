// The captions of the runs' message boxes.
#pragma once

namespace parvenel {

inline constexpr char kErrorCaption[] = "错误提示";
inline constexpr char kInformationCaption[] = "提示信息";

}  // namespace parvenel

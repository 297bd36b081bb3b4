// The texts of the split's message boxes.
#pragma once

namespace parvenel {

inline constexpr const char* kMissingSourceText = "待分割文件不存在";
inline constexpr const char* kMissingDestinationText = "目标路径不存在";
inline constexpr const char* kSplitDoneText = "文件分割成功";
inline constexpr const char* kSplitStoppedText = "文件分割已停止";
inline constexpr const char* kErrorCaption = "错误提示";
inline constexpr const char* kInformationCaption = "提示信息";

}  // namespace parvenel

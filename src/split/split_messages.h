// The texts of the split's message boxes.
#pragma once

#include "run/run_texts.h"

namespace parvenel {

inline constexpr char kMissingSourceText[] = "待分割文件不存在";
inline constexpr char kMissingDestinationText[] = "目标路径不存在";
inline constexpr char kSplitDoneText[] = "文件分割成功";
inline constexpr char kSplitStoppedText[] = "文件分割已停止";
inline constexpr char kUnknownSizeText[] = "待分割文件的大小要读完才能知道，无法分割";

}  // namespace parvenel

// The texts of the split's message boxes.
#pragma once

#include <cstdint>
#include <string>

#include "run/run_texts.h"

namespace parvenel {

inline constexpr char kMissingSourceText[] = "待分割文件不存在";
inline constexpr char kMissingDestinationText[] = "目标路径不存在";
inline constexpr char kSplitDoneText[] = "文件分割成功";
inline constexpr char kSplitStoppedText[] = "文件分割已停止";
inline constexpr char kUnknownSizeText[] = "待分割文件的大小要读完才能知道，无法分割";

// Pieces of `pieceSize` bytes where the destination's file system (`fileSystem`) holds no file
// larger than `largestFile` bytes.
inline std::string PieceTooLargeText(int64_t pieceSize, int64_t largestFile,
                                     const std::string& fileSystem) {
  return "每份文件大小为" + std::to_string(pieceSize) + "字节，超过目标路径的文件系统(" +
         fileSystem + ")允许的单个文件大小" + std::to_string(largestFile) + "字节，无法分割";
}

}  // namespace parvenel

// The texts of the join's message boxes.
#pragma once

#include <string>

#include "md5/md5.h"
#include "run/run_texts.h"

namespace parvenel {

inline constexpr char kOutputIsAPieceText[] = "输出文件不能是待合成的文件";
inline constexpr char kJoinDoneText[] = "文件组合成功";
inline constexpr char kJoinStoppedText[] = "文件组合已停止";

// A piece of the list that is no file (any more) when its turn comes.
inline std::string MissingPieceText(const std::string& pieceName) {
  return pieceName + "文件不存在";
}

// The joined bytes' digest `found` is not the `expected` one.
inline std::string MismatchText(const std::string& outputPath, const Md5Digest& expected,
                                const Md5Digest& found) {
  return outputPath + "的MD5校验值不符:应为" + Md5Hex(expected) + ",实为" + Md5Hex(found);
}

}  // namespace parvenel

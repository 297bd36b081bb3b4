// Names in GB18030, the Chinese code page of Windows (GBK) and its extension: what an archive made
// on a Chinese Windows, or an old memory stick, leaves on the disk. For showing such names only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace parvenel::ui {

// `bytes` decoded from GB18030, as UTF-8; nothing when they are not valid GB18030 (a lone byte
// 0x80 or 0xFF, a sequence cut short). On Windows, whose names are UTF-16 and never reach the
// program in a code page, always nothing.
std::optional<std::string> Gb18030ToUtf8(std::string_view bytes);

}  // namespace parvenel::ui

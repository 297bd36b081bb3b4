// Paths that Qt hands over as text although a name in them is not UTF-8, as Qt's dialogs do:
// Qt shows each stray byte of such a name as U+FFFD, and that text no longer names the file.
// The bytes are found again on the disk.
#pragma once

#include <QString>
#include <optional>
#include <string>

namespace parvenel::ui {

// The bytes of the path that Qt shows as `text`. A component holding U+FFFD stands for the one
// entry of its folder whose name Qt shows the same way; the other components are UTF-8. Nothing
// when no entry or more than one matches (two names that differ only in their stray bytes), or
// when the folder cannot be listed.
std::optional<std::string> FindPathShownAs(const QString& text);

}  // namespace parvenel::ui

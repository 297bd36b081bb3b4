#include <QDir>

#include "ui/names/native.h"

namespace parvenel::ui {

bool NamesAFile(const QString& text) { return text.isValidUtf16(); }

std::string LocalPathOf(const QUrl& localFile) {
  return QDir::toNativeSeparators(localFile.toLocalFile()).toStdString();
}

// "MS Sans Serif" is a bitmap face that Windows itself replaces by Microsoft Sans Serif for
// programs that scale their text; Tahoma, its sibling, is there on every Windows and in Wine.
// Chinese comes from the system's fallback faces in either.
QStringList WindowFontFaces() {
  return {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma")};
}

}  // namespace parvenel::ui

#include <QByteArray>
#include <QChar>

#include "ui/names/native.h"

namespace parvenel::ui {

bool NamesAFile(const QString& text) { return !text.contains(QChar::ReplacementCharacter); }

std::string LocalPathOf(const QUrl& localFile) {
  // Fully encoded, every byte of the name that is not plain ASCII is a %XX escape, also those
  // that are not UTF-8, which toLocalFile() would replace.
  const QByteArray path =
      QByteArray::fromPercentEncoding(localFile.path(QUrl::FullyEncoded).toLatin1());
  const QString host = localFile.host();
  if (host.isEmpty()) return path.toStdString();
  return "//" + host.toStdString() + path.toStdString();
}

// Fontconfig finds a sans-serif face for it.
QStringList WindowFontFaces() { return {QStringLiteral("MS Sans Serif")}; }

}  // namespace parvenel::ui

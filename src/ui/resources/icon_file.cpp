#include "icon_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QtEndian>

namespace parvenel::pictures {

namespace {

constexpr int kHeaderBytes = 6;
constexpr int kEntryBytes = 16;

void AppendLittleEndian16(QByteArray& out, quint16 value) {
  const quint16 little = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

void AppendLittleEndian32(QByteArray& out, quint32 value) {
  const quint32 little = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

}  // namespace

bool SaveIconFile(const QList<QImage>& pictures, const QString& path) {
  QList<QByteArray> encoded;
  for (const QImage& picture : pictures) {
    if (picture.width() != picture.height() || picture.width() < 1 || picture.width() > 256) {
      return false;
    }
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    if (!picture.convertToFormat(QImage::Format_ARGB32).save(&png, "PNG")) return false;
    encoded.append(png.data());
  }
  QByteArray file;
  AppendLittleEndian16(file, 0);  // reserved
  AppendLittleEndian16(file, 1);  // an icon, not a cursor
  AppendLittleEndian16(file, static_cast<quint16>(pictures.size()));
  quint32 offset = kHeaderBytes + kEntryBytes * pictures.size();
  for (qsizetype i = 0; i < pictures.size(); ++i) {
    // A size of 256 is written as 0, which the byte's range leaves for it.
    const char size = static_cast<char>(pictures[i].width() & 0xff);
    file.append(size).append(size);
    file.append('\0').append('\0');  // no palette, reserved
    AppendLittleEndian16(file, 1);   // colour planes
    AppendLittleEndian16(file, 32);  // bits per pixel
    AppendLittleEndian32(file, static_cast<quint32>(encoded[i].size()));
    AppendLittleEndian32(file, offset);
    offset += static_cast<quint32>(encoded[i].size());
  }
  for (const QByteArray& png : encoded) file.append(png);
  QFile out(path);
  return out.open(QIODevice::WriteOnly) && out.write(file) == file.size() && out.flush();
}

}  // namespace parvenel::pictures

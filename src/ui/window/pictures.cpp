#include "ui/window/pictures.h"

#include <QDir>
#include <QGuiApplication>

namespace parvenel::ui {

QIcon ApplicationIcon() {
  QIcon icon;
  const QDir folder(QString::fromUtf8(kApplicationIconFolder));
  for (const QString& name : folder.entryList(QDir::Files)) icon.addFile(folder.filePath(name));
  return icon;
}

QString DoubleDensityPath(const QString& path) {
  const qsizetype dot = path.lastIndexOf(u'.');
  return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

QPixmap LoadPicture(const char* path) {
  const QString name = QString::fromUtf8(path);
  // Unlike QIcon, QPixmap never looks for the denser variant itself.
  if (qGuiApp->devicePixelRatio() > 1.0) {
    QPixmap dense(DoubleDensityPath(name));
    if (!dense.isNull()) {
      dense.setDevicePixelRatio(2.0);
      return dense;
    }
  }
  return QPixmap(name);
}

}  // namespace parvenel::ui

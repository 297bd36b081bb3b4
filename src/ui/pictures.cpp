#include "ui/pictures.h"

#include <QDir>
#include <QGuiApplication>

namespace parvenel::ui {

QIcon ApplicationIcon() {
  QIcon icon;
  const QDir folder(QString::fromUtf8(kApplicationIconFolder));
  for (const QString& name : folder.entryList(QDir::Files)) icon.addFile(folder.filePath(name));
  return icon;
}

QPixmap LoadPicture(const char* path) {
  const QString name = QString::fromUtf8(path);
  // Unlike QIcon, QPixmap never looks for the denser variant itself.
  if (qGuiApp->devicePixelRatio() > 1.0) {
    const qsizetype dot = name.lastIndexOf(u'.');
    QPixmap dense(name.left(dot) + QStringLiteral("@2x") + name.mid(dot));
    if (!dense.isNull()) {
      dense.setDevicePixelRatio(2.0);
      return dense;
    }
  }
  return QPixmap(name);
}

}  // namespace parvenel::ui

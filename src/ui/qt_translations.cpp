#include "ui/qt_translations.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace parvenel::ui {

bool InstallQtChineseTexts(QCoreApplication& application) {
  auto* translator = new QTranslator(&application);
  if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace parvenel::ui

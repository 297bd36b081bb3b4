#include "ui/desktop/qt_translations.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

namespace parvenel::ui {

namespace {

// The kinds of entry a file dialog's list shows, which Qt's Chinese translations leave out.
class FileKindTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;

  bool isEmpty() const override { return false; }

  QString translate(const char* context, const char* sourceText, const char*, int) const override {
    if (std::strcmp(context, "QAbstractFileIconProvider") != 0) return QString();
    static const struct {
      const char* English;
      const char* Chinese;
    } kTexts[] = {
        {"Drive", "驱动器"}, {"Folder", "文件夹"}, {"Shortcut", "快捷方式"}, {"Unknown", "未知"}};
    for (const auto& text : kTexts) {
      if (std::strcmp(sourceText, text.English) == 0) return QString::fromUtf8(text.Chinese);
    }
    return QString();
  }
};

}  // namespace

bool InstallQtChineseTexts(QCoreApplication& application) {
  // Dates, sizes and file kinds in the dialogs follow the default locale.
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  auto* translator = new QTranslator(&application);
  if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(new FileKindTexts(&application));
  return QCoreApplication::installTranslator(translator);
}

}  // namespace parvenel::ui

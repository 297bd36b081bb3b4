// Qt's own texts (the buttons of message boxes, the file and folder dialogs, context menus) in
// Chinese, like every other text of the window.
#pragma once

#include <QCoreApplication>

namespace parvenel::ui {

// Installs Qt's Chinese translations into `application` and makes Chinese Qt's default locale,
// whatever the user's; the translations live as long as the application. False, leaving Qt's
// English texts, when they are not installed (Debian's qt6-translations-l10n holds them).
bool InstallQtChineseTexts(QCoreApplication& application);

}  // namespace parvenel::ui

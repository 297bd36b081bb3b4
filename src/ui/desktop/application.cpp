#include "ui/desktop/application.h"

#include "run/silent_abort.h"
#include "ui/desktop/desktop.h"
#include "ui/desktop/error_display.h"
#include "ui/desktop/qt_translations.h"

namespace parvenel::ui {

Application::Application(int& argc, char** argv, Desktop& desktop)
    : QApplication(argc, argv),
      desktop_(&desktop),
      title_(QString::fromStdString(ApplicationTitle(applicationFilePath().toStdString()))) {
  // Without them Qt's dialogs would be the only English in the window; they are a nicety, so
  // the program runs on without them.
  InstallQtChineseTexts(*this);
}

Desktop& Application::UseDesktop(Desktop& desktop) {
  Desktop& previous = *desktop_;
  desktop_ = &desktop;
  return previous;
}

void Application::ShowError(const std::exception& error) {
  if (dynamic_cast<const SilentAbort*>(&error) != nullptr) return;
  const auto* running = dynamic_cast<const Application*>(QCoreApplication::instance());
  if (running == nullptr) {
    qCritical("%s", error.what());
    return;
  }
  running->desktop_->ShowMessage(QString::fromStdString(ErrorDisplayText(error.what())),
                                 running->title_, MessageIcon::kError);
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowError(error);
  }
  return false;
}

}  // namespace parvenel::ui

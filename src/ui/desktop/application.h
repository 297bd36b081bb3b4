// The application object: Qt's application plus the default display of the exceptions that end a
// handler.
#pragma once

#include <QApplication>
#include <exception>

namespace parvenel::ui {

class Desktop;

class Application : public QApplication {
 public:
  // Error boxes go to `desktop`, which must outlive the application or be replaced first. Qt's
  // own texts are Chinese where its translations are installed.
  Application(int& argc, char** argv, Desktop& desktop);

  // Sends later error boxes to `desktop`; returns the desktop used until now.
  Desktop& UseDesktop(Desktop& desktop);

  // The caption of error boxes: the program file's name without folder, cut at its first ".".
  const QString& Title() const { return title_; }

  // The default error display: `error`'s text in an error box through the running Application's
  // desktop, captioned with its Title(); on standard error in a program without an Application.
  // A SilentAbort shows nothing.
  static void ShowError(const std::exception& error);

  // Delivers the event. Handlers catch their own exceptions (RunHandler); one that escapes all
  // the same is shown by ShowError and the program goes on, the event counting as unhandled.
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  Desktop* desktop_;
  QString title_;
};

}  // namespace parvenel::ui

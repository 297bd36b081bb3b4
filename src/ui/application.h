// The application object: Qt's application plus the default display of exceptions that escape an
// event handler.
#pragma once

#include <QApplication>

namespace parvenel::ui {

class Desktop;

class Application : public QApplication {
 public:
  // Error boxes go to `desktop`, which must outlive the application or be replaced first.
  Application(int& argc, char** argv, Desktop& desktop);

  // Sends later error boxes to `desktop`; returns the desktop used until now.
  Desktop& UseDesktop(Desktop& desktop);

  // The caption of error boxes: the program file's name without folder, cut at its first ".".
  const QString& Title() const { return title_; }

  // Delivers the event. An exception escaping the receiver is shown in an error box through the
  // desktop (a SilentAbort shows nothing) and the program goes on; the event counts as unhandled.
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  Desktop* desktop_;
  QString title_;
};

}  // namespace parvenel::ui

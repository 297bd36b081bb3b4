// The window program: the application object, the main window and the message loop.
#include <clocale>

#include "ui/desktop/application.h"
#include "ui/desktop/qt_desktop.h"
#include "ui/window/main_form.h"

int main(int argc, char** argv) {
  // Qt does the same on Unix and leaves LC_NUMERIC alone; done here too so that the engines'
  // decimal separator and collation are the user's without relying on that.
  std::setlocale(LC_ALL, "");
  parvenel::ui::QtDesktop desktop;
  parvenel::ui::Application application(argc, argv, desktop);
  parvenel::ui::TFrm_Main window(desktop);
  window.show();
  return application.exec();
}

// Renders the main window with each of its five panels shown into PNG files, for reviewing the
// look: parvenel-screens OUTPUT_FOLDER (scripts/screens runs it offscreen).
#include <QDir>
#include <cstdio>

#include "ui/desktop/application.h"
#include "ui/desktop/qt_desktop.h"
#include "ui/window/main_form.h"

int main(int argc, char** argv) {
  parvenel::ui::QtDesktop desktop;
  parvenel::ui::Application application(argc, argv, desktop);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  out.mkpath(QStringLiteral("."));
  using parvenel::ui::TFrm_Main;
  TFrm_Main window(desktop);
  window.show();
  const std::pair<const char*, void (TFrm_Main::*)()> screens[] = {
      {"1-split.png", &TFrm_Main::btn_DivideClick},
      {"2-join.png", &TFrm_Main::SpeedButton2Click},
      {"3-checksum.png", &TFrm_Main::SpeedButton3Click},
      {"4-help.png", &TFrm_Main::SpeedButton5Click},
      {"5-about.png", &TFrm_Main::SpeedButton6Click},
  };
  for (const auto& [name, showPanel] : screens) {
    (window.*showPanel)();
    const QString path = out.filePath(QString::fromUtf8(name));
    if (!window.grab().save(path)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
    std::printf("%s\n", qPrintable(path));
  }
  return 0;
}

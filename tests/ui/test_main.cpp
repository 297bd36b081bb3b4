// The main of every window test binary: the application object first, then GoogleTest. Runs
// offscreen unless told otherwise, also when CTest lists the tests.
#include <gtest/gtest.h>

#include <clocale>

#include "fake_desktop.h"
#include "ui/desktop/application.h"

#ifdef PARVENEL_LSAN_OPTIONS
// Read by LeakSanitizer before main(); tests/ui/CMakeLists.txt says why.
extern "C" const char* __lsan_default_options() { return PARVENEL_LSAN_OPTIONS; }
#endif

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::setlocale(LC_ALL, "");
  parvenel::test_support::FakeDesktop outsideTests;
  parvenel::ui::Application application(argc, argv, outsideTests);
  // Tests close windows; the application must not start quitting when they do.
  application.setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

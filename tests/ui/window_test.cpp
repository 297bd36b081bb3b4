#include "window_test.h"

namespace parvenel::test_support {

ui::Application& TestApplication() { return *static_cast<ui::Application*>(qApp); }

void WindowTest::SetUp() {
  previousDesktop_ = &TestApplication().UseDesktop(desktop);
  FreshWindow();
}

void WindowTest::FreshWindow() {
  window.reset();
  window = std::make_unique<ui::TFrm_Main>(desktop);
  window->show();
}

void WindowTest::TearDown() {
  window.reset();
  TestApplication().UseDesktop(*previousDesktop_);
}

}  // namespace parvenel::test_support

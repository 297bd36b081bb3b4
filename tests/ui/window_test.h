// The window tests' fixture: a fresh fake desktop and a fresh, shown main window per test, with
// the application's error display sent to that desktop.
#pragma once

#include <gtest/gtest.h>

#include <QTimer>
#include <memory>

#include "fake_desktop.h"
#include "ui/desktop/application.h"
#include "ui/window/main_form.h"

// Names made of bytes in no known encoding are POSIX's: on Windows every name is UTF-16.
#ifdef _WIN32
#define SKIP_WHERE_NAMES_ARE_UTF16() \
  GTEST_SKIP() << "names on Windows are UTF-16, never bytes in an unknown encoding"
#else
#define SKIP_WHERE_NAMES_ARE_UTF16() static_cast<void>(0)
#endif

namespace parvenel::test_support {

// The application object of the test binary, created by the shared test main.
ui::Application& TestApplication();

// Runs `action` from inside the first pump of a run or checksum started right after this call.
template <typename Action>
void AtFirstPump(Action action) {
  QTimer::singleShot(0, action);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Replaces the window by a new one, as a new start of the program; the desktop stays.
  void FreshWindow();

  FakeDesktop desktop;
  std::unique_ptr<ui::TFrm_Main> window;

 private:
  ui::Desktop* previousDesktop_ = nullptr;
};

}  // namespace parvenel::test_support

#include "ui/handler.h"

#include <QCoreApplication>
#include <exception>

#include "run/silent_abort.h"
#include "ui/application.h"

namespace parvenel::ui {

void RunHandler(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const SilentAbort&) {
  } catch (const std::exception& error) {
    if (auto* application = dynamic_cast<Application*>(QCoreApplication::instance())) {
      application->ShowError(error);
    } else {
      qCritical("%s", error.what());
    }
  }
}

}  // namespace parvenel::ui

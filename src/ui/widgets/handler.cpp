#include "ui/widgets/handler.h"

#include <exception>

#include "ui/desktop/application.h"

namespace parvenel::ui {

void RunHandler(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& error) {
    Application::ShowError(error);
  }
}

}  // namespace parvenel::ui

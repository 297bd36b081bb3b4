// Long work on the window's thread that takes no input yet keeps the window painted and
// answering the desktop.
#pragma once

#include <QObject>

namespace parvenel::ui {

// While one lives, the program drops all user input (keys, mouse, wheel, touch, drags and drops),
// so no handler can start from Pump(). Create and destroy it on the window's thread.
class RepaintPump : public QObject {
 public:
  RepaintPump();
  ~RepaintPump() override;
  RepaintPump(const RepaintPump&) = delete;
  RepaintPump& operator=(const RepaintPump&) = delete;

  // Handles the pending events: the window repaints, timers run and the desktop gets its answers.
  void Pump();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace parvenel::ui

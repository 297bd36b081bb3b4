// The pump of a file's checksum, long work on the window's thread that has no stop button: the
// window stays painted and answers the desktop while the user's input waits until the work is
// over, as it waits for a window that is busy. Splits and joins pump otherwise, through
// RunHost::PumpMessages (src/run/run_host.h), which handles input so that their "停止" works.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

namespace parvenel::ui {

// While one lives, no input starts a handler: the system keeps its input (keys, clicks, the
// close box) queued, and input that reaches the program by another way (an input method's text,
// events posted to a control, a screen reader's press) is kept here; drags of anything but files
// are refused. Create and destroy it on the window's thread.
class DigestPump : public QObject {
 public:
  DigestPump();
  // Hands the kept input back in the order it came: it is handled once the event loop runs
  // again, as is the input the system kept queued; input for a window that a modal box blocks
  // by then is dropped, as Qt drops the system's.
  ~DigestPump() override;
  DigestPump(const DigestPump&) = delete;
  DigestPump& operator=(const DigestPump&) = delete;

  // Handles the pending events but input: the window repaints, timers run and the desktop gets
  // its answers.
  void Pump();

  // Runs `call` as a handler (RunHandler) after the work, in order with the input kept until
  // then; not at all when `context` has gone by then.
  void RunAfter(QObject& context, std::function<void()> call);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // An event to post again, or a call to make, for `receiver`.
  struct Kept {
    QPointer<QObject> Receiver;
    std::unique_ptr<QEvent> Event;
    std::function<void()> Call;
  };

  std::vector<Kept> kept_;
};

}  // namespace parvenel::ui

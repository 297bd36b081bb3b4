// Every handler of the window runs through here: an exception it raises ends here and goes to the
// application's error display, since Qt leaves undefined what an exception passing through it does.
#pragma once

#include <functional>
#include <utility>

namespace parvenel::ui {

// Runs `handler`. A std::exception it raises is shown by the application's error display (a
// SilentAbort shows nothing), and the program goes on.
void RunHandler(const std::function<void()>& handler) noexcept;

// `method` of `object` as a slot for connect(), run through RunHandler.
template <typename Object>
auto Guarded(Object* object, void (Object::*method)()) {
  return [object, method] { RunHandler([object, method] { (object->*method)(); }); };
}

// `handler`, taking the signal's `Arguments`, as a slot for connect(), run through RunHandler.
template <typename... Arguments, typename Handler>
auto Guarded(Handler handler) {
  return [handler = std::move(handler)](Arguments... arguments) {
    RunHandler([&] { handler(arguments...); });
  };
}

}  // namespace parvenel::ui

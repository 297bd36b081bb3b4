// Handlers for what Qt reports as widget events rather than signals: a control losing the focus,
// a key pressed in it, a click on a control that has no clicked signal (a label). Each handler
// runs through RunHandler, so its exceptions go to the application's error display.
#pragma once

#include <QWidget>
#include <functional>

namespace parvenel::ui {

// Calls `handler` each time the focus leaves `widget` for another control of the program. Losing
// it to another window, a modal box or a popup menu does not count: the control is still the
// active one of its window.
void OnFocusLeave(QWidget& widget, std::function<void()> handler);

// Calls `handler` with true each time `widget` gains the focus and with false each time it loses
// it, whatever the reason (another control, another window, a popup).
void OnFocusChange(QWidget& widget, std::function<void(bool focused)> handler);

// Calls `handler` with the Qt::Key of every key pressed while `widget` has the focus, before the
// widget itself sees the key.
void OnKeyPress(QWidget& widget, std::function<void(int key)> handler);

// Calls `handler` when the left mouse button, pressed on `widget`, is released over it.
void OnClick(QWidget& widget, std::function<void()> handler);

}  // namespace parvenel::ui

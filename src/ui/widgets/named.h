// Controls carry their names as Qt object names, so tests and tools find them with findChild.
#pragma once

#include <QObject>
#include <QString>

namespace parvenel::ui {

// Sets `widget`'s object name to `name` (UTF-8) and returns it, for use right after `new`.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromUtf8(name));
  return widget;
}

}  // namespace parvenel::ui

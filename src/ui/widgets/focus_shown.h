// Controls that show when they have the focus where Qt's own show nothing at all in some styles:
// a read-only edit box (Qt draws it no caret) and an empty list box (Qt marks only an item).
// Both draw the style's focus rectangle then, as the platform's controls do.
#pragma once

#include <QLineEdit>
#include <QListWidget>

namespace parvenel::ui {

class ReadOnlyBox : public QLineEdit {
 public:
  explicit ReadOnlyBox(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class ListBox : public QListWidget {
 public:
  explicit ListBox(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace parvenel::ui

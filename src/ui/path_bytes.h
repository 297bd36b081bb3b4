// Paths between the window and the engines, byte for byte. On POSIX file names on disk are
// bytes; Qt carries them as text and turns bytes that are not UTF-8 into U+FFFD, so a path taken
// from a dialog or a box may no longer name its file (ui/native.h has each system's rule).
#pragma once

#include <QLineEdit>
#include <QObject>
#include <QString>
#include <optional>
#include <string>

namespace parvenel::ui {

// The window's answer, with the name itself, for a name Qt could not carry.
QString UnusableNameMessage(const QString& name);
// The same for one line: "文件名含有无法识别的字符，不能使用".
QString UnusableNameLine();

// The bytes of the path `text`; nothing when Qt could not carry its name (NamesAFile).
std::optional<std::string> PathBytesOf(const QString& text);

// `bytes` as text for showing; bytes that are not UTF-8 show as U+FFFD.
QString ShownPath(const std::string& bytes);

// The path an edit box names: the bytes of a path dropped onto it for as long as the box shows it
// unchanged, else the bytes of the box's text.
class BoxPath : public QObject {
 public:
  // Belongs to `box`.
  explicit BoxPath(QLineEdit& box);

  // Shows `bytes` in the box and keeps them until its text changes.
  void SetDropped(const std::string& bytes);
  // As PathBytesOf(text), unless the box still shows a dropped path: then its bytes.
  std::optional<std::string> Bytes() const;

 private:
  QLineEdit& box_;
  std::optional<std::string> dropped_;
};

}  // namespace parvenel::ui

// Paths between the window and the engines, byte for byte. On POSIX file names on disk are
// bytes; Qt carries them as text and turns bytes that are not UTF-8 into U+FFFD, so a path taken
// from a dialog or a box may no longer name its file (ui/native.h has each system's rule). What
// the window shows of a path is only for reading: Chinese names in the code page of Chinese
// Windows show decoded, and are opened by their bytes.
#pragma once

#include <QLineEdit>
#include <QObject>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace parvenel::ui {

// The window's answer, with the name itself, for a name Qt could not carry.
QString UnusableNameMessage(const QString& name);
// The same for one line: "文件名含有无法识别的字符，不能使用".
QString UnusableNameLine();

// The bytes of the path `text`: its UTF-8, or, when Qt could not carry its name (NamesAFile),
// the bytes of the names Qt showed so (FindPathShownAs); nothing when they cannot be found.
std::optional<std::string> PathBytesOf(const QString& text);

// `bytes` as text for showing, name by name: a name that is UTF-8 as itself, else one that is
// GB18030 decoded from it ("\xB2\xE2\xCA\xD4" shows as "测试"), else with U+FFFD for the bytes
// that are not UTF-8.
QString ShownPath(std::string_view bytes);

// The path an edit box names: the bytes of a path dropped onto it or chosen for it, for as long as
// the box shows it unchanged, else the bytes of the box's text.
class BoxPath : public QObject {
 public:
  // Belongs to `box`.
  explicit BoxPath(QLineEdit& box);

  // Shows `bytes` in the box and keeps them until its text changes.
  void SetPath(const std::string& bytes);
  // A path a dialog chose: its bytes as for SetPath when PathBytesOf finds them, else the text
  // as it is (Bytes() is then nothing).
  void SetChosen(const QString& text);
  // As PathBytesOf(text), unless the box still shows a path set by its bytes: then those.
  std::optional<std::string> Bytes() const;

 private:
  QLineEdit& box_;
  std::optional<std::string> bytes_;
};

}  // namespace parvenel::ui

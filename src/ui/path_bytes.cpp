#include "ui/path_bytes.h"

#include "ui/native.h"

namespace parvenel::ui {

QString UnusableNameLine() { return QStringLiteral("文件名含有无法识别的字符，不能使用"); }

QString UnusableNameMessage(const QString& name) {
  return UnusableNameLine() + QStringLiteral("：\n") + name;
}

std::optional<std::string> PathBytesOf(const QString& text) {
  if (!NamesAFile(text)) return std::nullopt;
  return text.toStdString();
}

QString ShownPath(const std::string& bytes) { return QString::fromStdString(bytes); }

BoxPath::BoxPath(QLineEdit& box) : QObject(&box), box_(box) {
  connect(&box, &QLineEdit::textChanged, this, [this] { dropped_.reset(); });
}

void BoxPath::SetDropped(const std::string& bytes) {
  box_.setText(ShownPath(bytes));
  dropped_ = bytes;
}

std::optional<std::string> BoxPath::Bytes() const {
  if (dropped_) return dropped_;
  return PathBytesOf(box_.text());
}

}  // namespace parvenel::ui

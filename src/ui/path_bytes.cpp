#include "ui/path_bytes.h"

#include <QByteArray>
#include <QChar>

namespace parvenel::ui {

QString UnusableNameLine() { return QStringLiteral("文件名含有无法识别的字符，不能使用"); }

QString UnusableNameMessage(const QString& name) {
  return UnusableNameLine() + QStringLiteral("：\n") + name;
}

std::optional<std::string> PathBytesOf(const QString& text) {
  if (text.contains(QChar::ReplacementCharacter)) return std::nullopt;
  return text.toStdString();
}

std::string PathBytesOf(const QUrl& localFile) {
  // Fully encoded, every byte of the name that is not plain ASCII is a %XX escape, also those
  // that are not UTF-8, which toLocalFile() would replace.
  const QByteArray path =
      QByteArray::fromPercentEncoding(localFile.path(QUrl::FullyEncoded).toLatin1());
  const QString host = localFile.host();
  if (host.isEmpty()) return path.toStdString();
  return "//" + host.toStdString() + path.toStdString();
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

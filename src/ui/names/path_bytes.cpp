#include "ui/names/path_bytes.h"

#include <QByteArrayView>
#include <QChar>

#include "platform/path_text.h"
#include "ui/names/gb18030_text.h"
#include "ui/names/native.h"
#include "ui/names/path_lookup.h"

namespace parvenel::ui {

namespace {

QString ShownName(std::string_view name) {
  const QByteArrayView bytes(name.data(), static_cast<qsizetype>(name.size()));
  if (!bytes.isValidUtf8()) {
    if (const std::optional<std::string> decoded = Gb18030ToUtf8(name)) {
      return QString::fromStdString(*decoded);
    }
  }
  return QString::fromUtf8(bytes);
}

}  // namespace

QString UnusableNameLine() { return QStringLiteral("文件名含有无法识别的字符，不能使用"); }

QString UnusableNameMessage(const QString& name) {
  return UnusableNameLine() + QStringLiteral("：\n") + name;
}

std::optional<std::string> PathBytesOf(const QString& text) {
  if (NamesAFile(text)) return text.toStdString();
  return FindPathShownAs(text);
}

QString ShownPath(std::string_view bytes) {
  // Name by name: a folder of UTF-8 names may hold a file whose name is not, and the UTF-8 of
  // Chinese text is often valid GB18030 too, giving other characters.
  QString shown;
  size_t start = 0;
  while (true) {
    const size_t end = bytes.find_first_of(kPathSeparators, start);
    shown += ShownName(bytes.substr(start, end - start));
    if (end == std::string_view::npos) return shown;
    shown += QLatin1Char(bytes[end]);
    start = end + 1;
  }
}

BoxPath::BoxPath(QLineEdit& box) : QObject(&box), box_(box) {
  connect(&box, &QLineEdit::textChanged, this, [this] { bytes_.reset(); });
}

void BoxPath::SetPath(const std::string& bytes) {
  box_.setText(ShownPath(bytes));
  bytes_ = bytes;
}

void BoxPath::SetChosen(const QString& text) {
  if (const std::optional<std::string> bytes = PathBytesOf(text)) {
    SetPath(*bytes);
  } else {
    box_.setText(text);
  }
}

std::optional<std::string> BoxPath::Bytes() const {
  if (bytes_) return bytes_;
  return PathBytesOf(box_.text());
}

}  // namespace parvenel::ui

#include "ui/widgets/navigation_button.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <memory>

#include "ui/widgets/controls.h"

namespace parvenel::ui {
namespace {

// How many rows of `image` hold a pixel as dark as text.
int InkRows(const QImage& image) {
  int rows = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

// The rows that `caption` covers when nothing bounds it.
int FreeCaptionRows(const QString& caption, const QFont& font) {
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(image.rect(), Qt::AlignCenter, caption);
  painter.end();
  return InkRows(image);
}

TEST(NavigationButtonTest, TheCaptionIsDrawnWholeUnderTheGlyphInEveryStyle) {
  // A glyph without ink, so that only the caption marks the picture.
  QPixmap clear(16, 16);
  clear.fill(Qt::transparent);
  const QString caption = QStringLiteral("分割");
  for (const QString& key : QStyleFactory::keys()) {
    SCOPED_TRACE(key.toStdString());
    std::unique_ptr<QStyle> style(QStyleFactory::create(key));
    NavigationButton button(caption, QIcon(clear), nullptr);
    button.setStyle(style.get());
    button.setFont(WindowFont(11));
    button.resize(60, 30);

    const QImage picture = button.grab().toImage();

    const int rows = FreeCaptionRows(caption, button.font());
    ASSERT_GT(rows, 6);
    EXPECT_EQ(InkRows(picture), rows);
  }
}

}  // namespace
}  // namespace parvenel::ui

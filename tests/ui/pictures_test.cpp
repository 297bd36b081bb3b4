// The window's pictures on a screen with two pixels per point: every picture has a variant drawn
// for it, and the window shows those variants rather than scaled-up ones.
#include "ui/window/pictures.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <utility>

#include "window_test.h"

namespace parvenel::test_support {
namespace {

// Read when the shared test main creates the application, which runs after this.
[[maybe_unused]] const bool kDenseScreen = qputenv("QT_SCALE_FACTOR", "2");

class DenseScreenTest : public WindowTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(qGuiApp->devicePixelRatio(), 2.0);
    WindowTest::SetUp();
  }
};

TEST_F(DenseScreenTest, EveryPictureHasAVariantOfTwiceItsSize) {
  int pictures = 0;
  QDirIterator files(QStringLiteral(":/parvenel"), QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString name = files.next();
    if (name.contains(QStringLiteral("@2x")) || name.startsWith(ui::kApplicationIconFolder))
      continue;
    ++pictures;
    const QImage dense(ui::DoubleDensityPath(name));
    ASSERT_FALSE(dense.isNull()) << ui::DoubleDensityPath(name).toStdString();
    EXPECT_EQ(dense.size(), QImage(name).size() * 2) << name.toStdString();
  }
  EXPECT_EQ(pictures, 18);
}

TEST_F(DenseScreenTest, TheBannerAndTheDocumentPictureAreTheDenseVariants) {
  const std::pair<const QLabel*, QSize> pictures[] = {{window->Image1, QSize(451, 49)},
                                                      {window->Image2, QSize(32, 34)}};
  for (const auto& [label, size] : pictures) {
    const QPixmap shown = label->pixmap();
    EXPECT_EQ(shown.devicePixelRatio(), 2.0) << label->objectName().toStdString();
    EXPECT_EQ(shown.size(), size * 2) << label->objectName().toStdString();
  }
}

TEST_F(DenseScreenTest, EveryGlyphButtonDrawsItsIconWithTwiceThePixels) {
  int buttons = 0;
  for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (button->icon().isNull()) continue;
    ++buttons;
    const QPixmap drawn = button->icon().pixmap(button->iconSize());
    EXPECT_EQ(drawn.size(), button->iconSize() * 2) << button->objectName().toStdString();
  }
  EXPECT_EQ(buttons, 17);
}

TEST_F(DenseScreenTest, TheWindowIconHasEverySizeOfTheIconTheme) {
  QList<int> sizes;
  for (const QSize size : window->windowIcon().availableSizes()) {
    EXPECT_EQ(size.width(), size.height());
    sizes << size.width();
  }
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (QList<int>{16, 22, 24, 32, 48, 64, 128, 256}));
}

}  // namespace
}  // namespace parvenel::test_support

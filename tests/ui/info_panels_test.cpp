#include <QTest>

#include "ui/window/maker_details.h"
#include "window_test.h"

namespace parvenel::test_support {
namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

struct LinkCase {
  const char* label;
  QString text;
  QString address;
  QString hint;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.label; }

class AboutLinkTest : public WindowTest, public ::testing::WithParamInterface<LinkCase> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    QTest::mouseClick(window->SpeedButton6, Qt::LeftButton);
    label = window->findChild<QLabel*>(GetParam().label);
    ASSERT_NE(label, nullptr);
  }

  QLabel* label = nullptr;
};

TEST_P(AboutLinkTest, AClickAsksTheDesktopToOpenTheAddress) {
  EXPECT_EQ(label->text(), GetParam().text);
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_EQ(desktop.OpenedAddresses, QStringList{GetParam().address});
  EXPECT_TRUE(desktop.Messages.empty());
}

TEST_P(AboutLinkTest, LooksLikeALink) {
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
  EXPECT_TRUE(label->font().underline());
  EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(label->toolTip(), GetParam().hint);
}

TEST_P(AboutLinkTest, OnlyALeftClickReleasedOverTheLabelCounts) {
  QTest::mouseClick(label, Qt::RightButton);
  QTest::mousePress(label, Qt::LeftButton);
  QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(-5, -5));
  QTest::mouseRelease(label, Qt::LeftButton);
  EXPECT_TRUE(desktop.OpenedAddresses.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    AboutPanel, AboutLinkTest,
    ::testing::Values(LinkCase{"Label18", Utf8(ui::kMakerEmail),
                               QStringLiteral("MailTo:") + Utf8(ui::kMakerEmail), QString()},
                      LinkCase{"Label19", Utf8(ui::kMakerShop1), Utf8(ui::kMakerShop1),
                               QStringLiteral("欢迎光临淘宝E-Shop")},
                      LinkCase{"Label20", Utf8(ui::kMakerShop2), Utf8(ui::kMakerShop2),
                               QStringLiteral("欢迎光临淘宝E-Shop")}));

TEST_F(WindowTest, TheCooperationButtonShowsTheMakersAddresses) {
  QTest::mouseClick(window->SpeedButton7, Qt::LeftButton);
  ASSERT_EQ(desktop.Messages.size(), 1u);
  EXPECT_EQ(desktop.Messages[0].Text, QStringLiteral("欢迎广告合作：E-mail:") +
                                          Utf8(ui::kMakerEmail) + QStringLiteral(";QQ:") +
                                          Utf8(ui::kMakerQq) + QStringLiteral("\r\nBlog:") +
                                          Utf8(ui::kMakerBlog) + QStringLiteral("\r\n"));
  EXPECT_EQ(desktop.Messages[0].Caption, QStringLiteral("合作推广"));
  EXPECT_EQ(desktop.Messages[0].Icon, MessageIcon::kInformation);
  EXPECT_TRUE(desktop.OpenedAddresses.isEmpty());
}

TEST_F(WindowTest, TheAboutPageNamesTheMakerWithTheSameAddressAsTheBox) {
  EXPECT_EQ(window->Label13->text(), QStringLiteral("Author:") + Utf8(ui::kMakerAuthor));
  EXPECT_EQ(window->Label14->text(), QStringLiteral("QQ:") + Utf8(ui::kMakerQq));
  EXPECT_EQ(window->Lbl_Version->text(), QStringLiteral("Version:     1.1"));
  EXPECT_EQ(window->Label17->text().count(QLatin1Char('\n')), 1) << "two lines of credits";
}

TEST_F(WindowTest, TheHelpPanelHoldsTheTwelveLinesOfHelp) {
  const QStringList expected = {
      QStringLiteral("\t"),
      QStringLiteral("\t    TessavoParvenelV1.0 使用帮助："),
      QString(),
      QStringLiteral("该软件可对文件进行"),
      QStringLiteral("无损二进制分割，用于解决传输文件大小的限制,从而更好的在"),
      QStringLiteral("网络等介质上进行传输；"),
      QStringLiteral("分割后可以重新组合成与源文件完全一致的拷贝。"),
      QStringLiteral("MD5校验及加密可用于判断文件是否被篡改，校验文件是否一致。"),
      QStringLiteral("文件选择支持直接拖拉"),
      QStringLiteral("纯绿色软件，无任何注册信息，免费使用，更多Tessavo软件，请搜索"),
      QStringLiteral("Tessavo 软件"),
      QStringLiteral("如有问题或建议欢迎反馈！"),
  };
  EXPECT_EQ(window->RichEdit1->toPlainText().split(QLatin1Char('\n')), expected);
  EXPECT_FALSE(window->RichEdit1->isReadOnly());
  EXPECT_EQ(window->RichEdit1->geometry(), QRect(1, 1, 480, 254));
  EXPECT_GT(window->RichEdit1->width(), window->Pnl_Help->width()) << "cut off on the right";
}

}  // namespace
}  // namespace parvenel::test_support

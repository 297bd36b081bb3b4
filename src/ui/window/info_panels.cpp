#include <QStringList>

#include "ui/desktop/desktop.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/event_hooks.h"
#include "ui/widgets/handler.h"
#include "ui/window/control_row.h"
#include "ui/window/main_form.h"
#include "ui/window/maker_details.h"
#include "version.h"

namespace parvenel::ui {

namespace {

const char* const kHelpLines[] = {
    "\t",
    "\t    TessavoParvenelV1.0 使用帮助：",
    "",
    "该软件可对文件进行",
    "无损二进制分割，用于解决传输文件大小的限制,从而更好的在",
    "网络等介质上进行传输；",
    "分割后可以重新组合成与源文件完全一致的拷贝。",
    "MD5校验及加密可用于判断文件是否被篡改，校验文件是否一致。",
    "文件选择支持直接拖拉",
    "纯绿色软件，无任何注册信息，免费使用，更多Tessavo软件，请搜索",
    "Tessavo 软件",
    "如有问题或建议欢迎反馈！",
};

constexpr char kShopHint[] = "欢迎光临淘宝E-Shop";

QString Utf8(const char* text) { return QString::fromUtf8(text); }

struct AboutLabel {
  QLabel* TFrm_Main::*Member;
  const char* Name;
  QRect Geometry;  // an empty size: as large as the text needs
  const char* Text;
  const char* Detail;  // what follows the text: the maker's setting, or the version
  bool Black;
};

const AboutLabel kAboutLabels[] = {
    {&TFrm_Main::Label12, "Label12", {96, 15, 125, 20}, "Parvenel", "", false},
    {&TFrm_Main::Lbl_Version,
     "Lbl_Version",
     {33, 60, 185, 20},
     "Version:     ",
     kVersionText,
     true},
    {&TFrm_Main::Label13, "Label13", {33, 83, 247, 18}, "Author:", kMakerAuthor, true},
    {&TFrm_Main::Label14, "Label14", {33, 101, 196, 13}, "QQ:", kMakerQq, true},
    {&TFrm_Main::Label15, "Label15", {33, 122, 0, 0}, "Email:", "", true},
    {&TFrm_Main::Label16, "Label16", {33, 142, 56, 16}, "E-Shop:", "", true},
    {&TFrm_Main::Label17, "Label17", {34, 214, 323, 28}, kMakerCredits, "", false},
};

const ControlRow<QLabel> kAboutLinks[] = {
    {.Member = &TFrm_Main::Label18,
     .Name = "Label18",
     .Geometry = {78, 117, 129, 16},
     .Caption = kMakerEmail,
     .Handler = &TFrm_Main::Label18Click},
    {.Member = &TFrm_Main::Label19,
     .Name = "Label19",
     .Geometry = {79, 138, 191, 16},
     .Caption = kMakerShop1,
     .Hint = kShopHint,
     .Handler = &TFrm_Main::Label19Click},
    {.Member = &TFrm_Main::Label20,
     .Name = "Label20",
     .Geometry = {86, 164, 191, 16},
     .Caption = kMakerShop2,
     .Hint = kShopHint,
     .Handler = &TFrm_Main::Label20Click},
};

QFrame* NewBevel(QWidget* parent, const char* name, const QRect& geometry) {
  auto* bevel = NewControl<QFrame>(parent, name, geometry);
  bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  return bevel;
}

}  // namespace

void TFrm_Main::BuildHelpPanel() {
  RichEdit1 = NewControl<QTextEdit>(Pnl_Help, "RichEdit1", {1, 1, 480, 254});
  RichEdit1->setFrameStyle(QFrame::NoFrame);
  RichEdit1->setAcceptRichText(false);
  QPalette face = RichEdit1->palette();
  face.setColor(QPalette::Base, face.color(QPalette::Button));
  RichEdit1->setPalette(face);
  RichEdit1->setFont(WindowFont(13));
  QStringList lines;
  for (const char* line : kHelpLines) lines << Utf8(line);
  RichEdit1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TFrm_Main::BuildAboutPanel() {
  for (const AboutLabel& entry : kAboutLabels) {
    QLabel* label =
        NewLabel(Pnl_About, entry.Name, Utf8(entry.Text) + Utf8(entry.Detail), entry.Geometry);
    if (entry.Black) SetColour(*label, QPalette::WindowText, Qt::black);
    this->*entry.Member = label;
  }
  Bevel1 = NewBevel(Pnl_About, "Bevel1", {-25, 45, 411, 2});
  Bevel2 = NewBevel(Pnl_About, "Bevel2", {-30, 206, 419, 2});
  BuildAboutLinks();
  // The strip made "合作" without a handler: the box it shows belongs with the maker's details.
  connect(SpeedButton7, &QToolButton::clicked, this, Guarded(this, &TFrm_Main::SpeedButton7Click));
}

void TFrm_Main::BuildAboutLinks() {
  for (const ControlRow<QLabel>& entry : kAboutLinks) {
    QLabel* label = NewLabel(Pnl_About, entry.Name, Utf8(entry.Caption), entry.Geometry);
    SetColour(*label, QPalette::WindowText, Qt::blue);
    QFont underlined = label->font();
    underlined.setUnderline(true);
    label->setFont(underlined);
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(Utf8(entry.Hint));
    OnClick(*label, [this, handler = entry.Handler] { (this->*handler)(); });
    this->*entry.Member = label;
  }
}

void TFrm_Main::Label18Click() {
  // The shell takes the scheme in any case; Qt's desktop services lower it.
  desktop_.OpenAddress(QStringLiteral("MailTo:") + Utf8(kMakerEmail));
}

void TFrm_Main::Label19Click() { desktop_.OpenAddress(Utf8(kMakerShop1)); }

void TFrm_Main::Label20Click() { desktop_.OpenAddress(Utf8(kMakerShop2)); }

void TFrm_Main::SpeedButton7Click() {
  desktop_.ShowMessage(QStringLiteral("欢迎广告合作：") + QStringLiteral("E-mail:") +
                           Utf8(kMakerEmail) + QStringLiteral(";QQ:") + Utf8(kMakerQq) +
                           QStringLiteral("\r\n") + QStringLiteral("Blog:") + Utf8(kMakerBlog) +
                           QStringLiteral("\r\n"),
                       QStringLiteral("合作推广"), MessageIcon::kInformation);
}

}  // namespace parvenel::ui

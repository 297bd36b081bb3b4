// What a screen reader announces for each control, and the order in which Tab visits them. Only
// accessible properties, label buddies and the focus chain are set here: nothing drawn changes.
#include <QAbstractButton>
#include <QLabel>
#include <QString>
#include <initializer_list>
#include <utility>

#include "ui/window/main_form.h"

namespace parvenel::ui {

namespace {

// A label's buddy takes the label's text as its name, and screen readers announce the pair.
void PairLabelsWithControls(const TFrm_Main& w) {
  const std::pair<QLabel*, QWidget*> buddies[] = {
      {w.Label2, w.edt_src},    {w.Label5, w.edt_des},     {w.Label4, w.sedt_size},
      {w.Label3, w.sedt_count}, {w.Label10, w.edt_TogDir}, {w.Label6, w.edt_path},
      {w.Label7, w.edt_Result}, {w.Label8, w.edt_OldPwd},  {w.Label9, w.edt_NewPwd},
  };
  for (const auto& [label, control] : buddies) label->setBuddy(control);
}

// A button without a caption says what it does through its hint.
void NameGlyphButtons(const QWidget& window) {
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (button->text().isEmpty()) button->setAccessibleName(button->toolTip());
  }
}

QLabel* StatusPanel(const PanelStatusBar& statusBar, int index) {
  return statusBar.findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(index));
}

struct Description {
  QWidget* Control;
  const char* Name;  // empty: its caption, text or label names it already
  const char* Description;
};

// Names for what has no text or label of its own, and a word more where a caption alone is
// ambiguous ("选择", "停止") or an empty line would otherwise say nothing. A drop-down list is
// named by its current item whatever it is given, so the unit's box is described instead.
void DescribeControls(const TFrm_Main& w) {
  const Description descriptions[] = {
      {w.Image1, "Tessavo横幅", ""},
      {w.Panel1, "主区域", ""},
      {w.Pnl_Left, "导航", ""},
      {w.Pnl_Divided, "分割", ""},
      {w.Pnl_Together, "组合", ""},
      {w.Pnl_Encrypt, "加密", ""},
      {w.Pnl_Help, "帮助", ""},
      {w.Pnl_About, "关于", ""},
      {w.StatusBar1, "状态栏", ""},
      {StatusPanel(*w.StatusBar1, 0), "", "日期"},
      {StatusPanel(*w.StatusBar1, 1), "", "状态"},
      {StatusPanel(*w.StatusBar1, 2), "", "备用"},
      {w.Gauge1, "分割进度", ""},
      {w.Gauge2, "合成进度", ""},
      {w.Button1, "", "选择待分割的文件"},
      {w.Button2, "", "选择存放分割结果的目录"},
      {w.Lab_SizeInfo, "", "待分割文件的大小"},
      {w.CB_unit, "", "大小单位"},
      {w.Lab_DivideInfo, "", "分割信息"},
      {w.btn_Start, "", "开始分割"},
      {w.BitBtn2, "", "停止分割"},
      {w.BitBtn6, "", "选择待合成文件所在的目录"},
      {w.ListBox1, "待合成文件列表", ""},
      {w.btn_StartTog, "", "开始合成"},
      {w.BitBtn5, "", "停止合成"},
      {w.Image2, "文件图标", ""},
      {w.BitBtn3, "", "生成明文的MD5密文"},
      {w.BitBtn4, "", "复制密文到剪贴板"},
      {w.Memo1, "MD5说明", ""},
      {w.RichEdit1, "使用帮助", ""},
      {w.Bevel1, "分隔线", ""},
      {w.Bevel2, "分隔线", ""},
  };
  for (const Description& entry : descriptions) {
    if (*entry.Name != '\0') entry.Control->setAccessibleName(QString::fromUtf8(entry.Name));
    if (*entry.Description != '\0') {
      entry.Control->setAccessibleDescription(QString::fromUtf8(entry.Description));
    }
  }
}

// Through the shown panel row by row, left to right; Tab passes over the hidden panels' controls
// and the strip, whose speed buttons never take the focus. The two text boxes give Tab back to
// the window, as the platform's memos do, rather than keeping it as a typed tab.
void OrderTabStops(const TFrm_Main& w) {
  w.Memo1->setTabChangesFocus(true);
  w.RichEdit1->setTabChangesFocus(true);
  // One row per panel, in the order Tab reaches them.
  const std::initializer_list<QWidget*> rows[] = {
      {w.edt_src, w.Button1, w.edt_des, w.Button2, w.rb_BySize, w.sedt_size, w.CB_unit,
       w.RB_ByCount, w.sedt_count, w.btn_Start, w.BitBtn2},
      {w.edt_TogDir, w.BitBtn6, w.ListBox1, w.BitBtn7, w.btn_asc, w.BitBtn8, w.BitBtn9, w.BitBtn10,
       w.BitBtn1, w.btn_StartTog, w.BitBtn5},
      {w.edt_path, w.CB_Copy, w.btn_Check, w.edt_Result, w.edt_OldPwd, w.CheckBox1, w.edt_NewPwd,
       w.BitBtn3, w.BitBtn4, w.Memo1},
      {w.RichEdit1},
  };
  QWidget* previous = nullptr;
  for (const auto& row : rows) {
    for (QWidget* control : row) {
      if (previous != nullptr) QWidget::setTabOrder(previous, control);
      previous = control;
    }
  }
}

}  // namespace

void TFrm_Main::DescribeForScreenReaders() {
  PairLabelsWithControls(*this);
  NameGlyphButtons(*this);
  DescribeControls(*this);
  OrderTabStops(*this);
}

}  // namespace parvenel::ui

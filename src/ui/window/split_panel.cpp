#include <QColor>
#include <QFont>
#include <QIcon>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/path_text.h"
#include "split/split_messages.h"
#include "split/split_options.h"
#include "split/split_start.h"
#include "ui/desktop/desktop.h"
#include "ui/names/path_bytes.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/event_hooks.h"
#include "ui/widgets/handler.h"
#include "ui/window/main_form.h"
#include "ui/window/pictures.h"
#include "ui/window/window_run_host.h"

namespace parvenel::ui {

void TFrm_Main::BuildSplitPanel() {
  QFrame* panel = Pnl_Divided;
  Label2 = NewLabel(panel, "Label2", QStringLiteral("文件路径"), {2, 26, 57, 13});
  edt_src = NewControl<QLineEdit>(panel, "edt_src", {58, 22, 290, 21});
  sourcePath_ = new BoxPath(*edt_src);
  Button1 = NewButton(panel, "Button1", QStringLiteral("选择"), {350, 21, 33, 23});
  Label5 = NewLabel(panel, "Label5", QStringLiteral("目标路径"), {1, 51, 57, 13});
  edt_des = NewControl<QLineEdit>(panel, "edt_des", {58, 49, 290, 21});
  destinationPath_ = new BoxPath(*edt_des);
  Button2 = NewButton(panel, "Button2", QStringLiteral("选择"), {350, 47, 33, 23});
  // Made before the group box, which it reaches into, so that the box lies above it.
  Lab_SizeInfo = NewLabel(panel, "Lab_SizeInfo", QString(), {56, 78, 290, 18});
  SetFont(*Lab_SizeInfo, 12, true);
  BuildSplitOptions();
  Lab_DivideInfo = NewLabel(panel, "Lab_DivideInfo", QString(), {57, 167, 308, 15});
  SetFont(*Lab_DivideInfo, 0, true);
  SetColour(*Lab_DivideInfo, QPalette::WindowText, kTeal);
  btn_Start = NewGlyphButton(panel, "btn_Start", QStringLiteral("分割"), kSplitStartGlyph,
                             {89, 188, 80, 35});
  BitBtn2 =
      NewGlyphButton(panel, "BitBtn2", QStringLiteral("停止"), kStopGlyph, {185, 188, 80, 35});
  for (QPushButton* button : {btn_Start, BitBtn2}) SetFont(*button, 13, true);

  connect(Button1, &QPushButton::clicked, this, Guarded(this, &TFrm_Main::Button1Click));
  OnFocusLeave(*edt_src, [this] { edt_srcExit(); });
  connect(Button2, &QPushButton::clicked, this, Guarded(this, &TFrm_Main::Button2Click));
  connect(btn_Start, &QPushButton::clicked, this, Guarded(this, &TFrm_Main::btn_StartClick));
  connect(BitBtn2, &QPushButton::clicked, this, Guarded(this, &TFrm_Main::BitBtn2Click));
  RegisterCancelButton(Pnl_Divided, BitBtn2);
}

void TFrm_Main::BuildSplitOptions() {
  GroupBox1 =
      NewControl<QGroupBox>(Pnl_Divided, "GroupBox1", {7, 90, 372, 72}, QStringLiteral("选项"));
  rb_BySize =
      NewControl<QRadioButton>(GroupBox1, "rb_BySize", {29, 18, 0, 0}, QStringLiteral("按大小"));
  rb_BySize->setChecked(true);
  Label4 = NewLabel(GroupBox1, "Label4", QStringLiteral("每份大小"), {122, 20, 0, 0});
  const SplitOptions defaults;
  sedt_size = NewControl<SpinEdit>(GroupBox1, "sedt_size", {191, 16, 74, 22},
                                   static_cast<int>(kMinSizeValue), static_cast<int>(kMaxSizeValue),
                                   static_cast<int>(defaults.SizeValue));
  CB_unit = NewControl<QComboBox>(GroupBox1, "CB_unit", {275, 16, 51, 21});
  for (const SizeUnit& unit : kSizeUnits) {
    CB_unit->addItem(QString::fromUtf8(unit.Text.data(), static_cast<qsizetype>(unit.Text.size())));
  }
  CB_unit->setCurrentText(QString::fromStdString(defaults.UnitText));
  RB_ByCount =
      NewControl<QRadioButton>(GroupBox1, "RB_ByCount", {29, 43, 0, 0}, QStringLiteral("按数量"));
  Label3 = NewLabel(GroupBox1, "Label3", QStringLiteral("分割份数"), {123, 45, 0, 0});
  sedt_count = NewControl<SpinEdit>(GroupBox1, "sedt_count", {191, 41, 74, 22}, kMinCountValue,
                                    kMaxCountValue, defaults.CountValue);

  // Connected after the default is checked: the rule starts with the first change of mode.
  for (QRadioButton* radio : {rb_BySize, RB_ByCount}) {
    connect(radio, &QRadioButton::toggled, this, Guarded<bool>([this, radio](bool checked) {
              if (checked) rb_BySizeClick(radio);
            }));
  }
}

void TFrm_Main::Button1Click() {
  if (!OpenDialog1->Execute()) return;
  sourcePath_->SetChosen(OpenDialog1->FileName());
  edt_srcExit();
}

void TFrm_Main::edt_srcExit() {
  const std::optional<std::string> path = sourcePath_->Bytes();
  if (!path) {
    ShowSizeLine(UnusableNameLine(), kRed);
    return;
  }
  const std::optional<File> source = File::OpenIfRegular(TrimText(*path));
  if (!source) {
    ShowSizeLine(QString::fromUtf8(kMissingSourceText), kRed);
    return;
  }
  ShowSizeLine(QStringLiteral("当前待分割文件大小为:%1字节").arg(source->Size()), kGreen);
}

void TFrm_Main::ShowSizeLine(const QString& text, const QColor& colour) {
  Lab_SizeInfo->setText(text);
  SetColour(*Lab_SizeInfo, QPalette::WindowText, colour);
}

void TFrm_Main::Button2Click() {
  destinationPath_->SetChosen(desktop_.ChooseFolder(QStringLiteral("请选择目录")));
}

void TFrm_Main::rb_BySizeClick(const QRadioButton* sender) {
  const bool bySize = sender == rb_BySize;
  sedt_size->setEnabled(bySize);
  CB_unit->setEnabled(bySize);
  sedt_count->setEnabled(!bySize);
}

void TFrm_Main::btn_StartClick() {
  const std::optional<std::string> source = sourcePath_->Bytes();
  const std::optional<std::string> destination = destinationPath_->Bytes();
  if (!source || !destination) {
    ShowError(UnusableNameMessage((source ? edt_des : edt_src)->text()));
    return;
  }
  const SplitOptions options{
      .SourcePath = TrimText(*source),
      .DestinationPath = TrimText(*destination),
      .BySize = rb_BySize->isChecked(),
      .UnitText = CB_unit->currentText().toStdString(),
      .SizeValue = sedt_size->value(),
      .CountValue = sedt_count->value(),
  };
  WindowRunHost host(desktop_, *Gauge1, *btn_Start, *StatusBar1, Lab_DivideInfo);
  const RunScope run(*this);
  StartSplit(options, Split, host);
}

void TFrm_Main::BitBtn2Click() { RequestSplitStop(Split); }

}  // namespace parvenel::ui

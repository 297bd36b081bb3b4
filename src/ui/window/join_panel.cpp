#include <QSignalBlocker>
#include <QVBoxLayout>
#include <optional>
#include <string>

#include "join/join_run.h"
#include "join/piece_list.h"
#include "ui/desktop/desktop.h"
#include "ui/names/path_bytes.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/event_hooks.h"
#include "ui/widgets/focus_shown.h"
#include "ui/widgets/handler.h"
#include "ui/widgets/named.h"
#include "ui/window/control_row.h"
#include "ui/window/main_form.h"
#include "ui/window/pictures.h"
#include "ui/window/window_run_host.h"

namespace parvenel::ui {

namespace {

constexpr int kListItemHeight = 13;

const ControlRow<QPushButton> kOrderButtons[] = {
    {.Member = &TFrm_Main::BitBtn7,
     .Name = "BitBtn7",
     .Geometry = {8, 16, 25, 25},
     .Hint = "字典降序",
     .Glyph = kSortDescendingGlyph,
     .Handler = &TFrm_Main::BitBtn7Click},
    {.Member = &TFrm_Main::btn_asc,
     .Name = "btn_asc",
     .Geometry = {8, 46, 25, 25},
     .Hint = "字典升序",
     .Glyph = kSortAscendingGlyph,
     .Handler = &TFrm_Main::btn_ascClick},
    {.Member = &TFrm_Main::BitBtn8,
     .Name = "BitBtn8",
     .Geometry = {8, 76, 25, 25},
     .Hint = "向上移动",
     .Glyph = kMoveUpGlyph,
     .Handler = &TFrm_Main::BitBtn8Click},
    {.Member = &TFrm_Main::BitBtn9,
     .Name = "BitBtn9",
     .Geometry = {8, 107, 25, 25},
     .Hint = "向下移动",
     .Glyph = kMoveDownGlyph,
     .Handler = &TFrm_Main::BitBtn9Click},
    {.Member = &TFrm_Main::BitBtn10,
     .Name = "BitBtn10",
     .Geometry = {8, 137, 25, 25},
     .Hint = "删除选择",
     .Glyph = kDeleteGlyph,
     .Handler = &TFrm_Main::BitBtn10Click},
    {.Member = &TFrm_Main::BitBtn1,
     .Name = "BitBtn1",
     .Geometry = {8, 168, 25, 25},
     .Hint = "清除列表",
     .Glyph = kClearGlyph,
     .Handler = &TFrm_Main::BitBtn1Click},
};

}  // namespace

void TFrm_Main::BuildJoinPanel() {
  Label10 = NewControl<QLabel>(Pnl_Together, "Label10", {3, 9, 57, 13}, QStringLiteral("文件目录"));
  edt_TogDir = NewControl<QLineEdit>(Pnl_Together, "edt_TogDir", {58, 6, 288, 21});
  folderPath_ = new BoxPath(*edt_TogDir);
  OnFocusLeave(*edt_TogDir, [this] { edt_TogDirExit(); });
  OnKeyPress(*edt_TogDir, [this](int key) { edt_TogDirKeyDown(key); });
  BitBtn6 = NewButton(Pnl_Together, "BitBtn6", QStringLiteral("选择"), {348, 4, 33, 23});
  connect(BitBtn6, &QPushButton::clicked, this, Guarded(this, &TFrm_Main::BitBtn6Click));

  GroupBox4 = NewControl<QGroupBox>(Pnl_Together, "GroupBox4", {3, 31, 342, 197},
                                    QStringLiteral("待合成文件列表"));
  // Laid out to fill its group box rather than placed.
  ListBox1 = Named(new ListBox(GroupBox4), "ListBox1");
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBox1->setUniformItemSizes(true);
  ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* fill = new QVBoxLayout(GroupBox4);
  fill->setContentsMargins(2, 0, 2, 2);
  fill->addWidget(ListBox1);
  connect(ListBox1, &QListWidget::itemSelectionChanged, this,
          Guarded(this, &TFrm_Main::TakeListSelection));

  GroupBox5 =
      NewControl<QGroupBox>(Pnl_Together, "GroupBox5", {343, 31, 39, 197}, QStringLiteral("顺序"));
  BuildOrderButtons();

  btn_StartTog = NewGlyphButton(Pnl_Together, "btn_StartTog", QStringLiteral("合成"),
                                kJoinStartGlyph, {95, 229, 70, 25});
  connect(btn_StartTog, &QPushButton::clicked, this, Guarded(this, &TFrm_Main::btn_StartTogClick));
  BitBtn5 = NewGlyphButton(Pnl_Together, "BitBtn5", QStringLiteral("停止"), kStopGlyph,
                           {178, 229, 70, 25});
  connect(BitBtn5, &QPushButton::clicked, this, Guarded(this, &TFrm_Main::BitBtn5Click));
  RegisterCancelButton(Pnl_Together, BitBtn5);
}

void TFrm_Main::BuildOrderButtons() {
  for (const ControlRow<QPushButton>& entry : kOrderButtons) {
    QPushButton* button =
        NewGlyphButton(GroupBox5, entry.Name, QString(), entry.Glyph, entry.Geometry);
    button->setToolTip(QString::fromUtf8(entry.Hint));
    connect(button, &QPushButton::clicked, this, Guarded(this, entry.Handler));
    this->*entry.Member = button;
  }
}

void TFrm_Main::ListFolderOfBox() {
  const std::optional<std::string> folder = folderPath_->Bytes();
  ListFolderFiles(folder.value_or(std::string()), pieceList_);
  ShowPieceList();
  if (!folder) ShowError(UnusableNameMessage(edt_TogDir->text()));
}

void TFrm_Main::ShowPieceList() {
  // The list box reports its own changes as a user's selection; these come from the model.
  const QSignalBlocker blocker(ListBox1);
  ListBox1->clear();
  for (const std::string& name : pieceList_.Names) {
    auto* item = new QListWidgetItem(ShownPath(name), ListBox1);
    item->setSizeHint(
        QSize(ListBox1->fontMetrics().horizontalAdvance(item->text()) + 4, kListItemHeight));
  }
  if (pieceList_.Selected >= 0) ListBox1->setCurrentRow(pieceList_.Selected);
}

void TFrm_Main::TakeListSelection() {
  const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
  pieceList_.Selected = selected.isEmpty() ? -1 : ListBox1->row(selected.first());
}

void TFrm_Main::BitBtn6Click() {
  folderPath_->SetChosen(desktop_.ChooseFolder(QStringLiteral("请选择目录")));
  ListFolderOfBox();
  btn_asc->click();
}

void TFrm_Main::edt_TogDirExit() { ListFolderOfBox(); }

void TFrm_Main::edt_TogDirKeyDown(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) ListFolderOfBox();
}

void TFrm_Main::Reorder(void (*operation)(PieceList&)) {
  operation(pieceList_);
  ShowPieceList();
}

void TFrm_Main::BitBtn7Click() { Reorder(SortDescending); }
void TFrm_Main::btn_ascClick() { Reorder(SortAscending); }
void TFrm_Main::BitBtn8Click() { Reorder(MoveUp); }
void TFrm_Main::BitBtn9Click() { Reorder(MoveDown); }
void TFrm_Main::BitBtn10Click() { Reorder(DeleteSelected); }
void TFrm_Main::BitBtn1Click() { Reorder(Clear); }

void TFrm_Main::btn_StartTogClick() {
  if (pieceList_.Names.empty() || !SaveDialog1->Execute()) return;
  // The pieces come from the folder they were listed from, whatever the box says now.
  const std::optional<std::string> output = PathBytesOf(SaveDialog1->FileName());
  if (!output) {
    ShowError(UnusableNameMessage(SaveDialog1->FileName()));
    return;
  }
  RunScope run(*this);
  WindowRunHost host(desktop_, *Gauge2, *btn_StartTog, *StatusBar1);
  StartJoinInFolder(pieceList_.Names, pieceList_.Folder, *output, joinState_, host);
}

void TFrm_Main::BitBtn5Click() { RequestJoinStop(joinState_); }

}  // namespace parvenel::ui

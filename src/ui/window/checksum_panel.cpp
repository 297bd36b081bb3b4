#include <QApplication>
#include <QByteArray>
#include <QScopedValueRollback>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "md5/digest_text.h"
#include "md5/md5.h"
#include "md5/md5_file_reader.h"
#include "platform/files.h"
#include "platform/path_text.h"
#include "run/run_step.h"
#include "ui/desktop/desktop.h"
#include "ui/names/path_bytes.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/event_hooks.h"
#include "ui/widgets/focus_shown.h"
#include "ui/widgets/handler.h"
#include "ui/window/digest_pump.h"
#include "ui/window/main_form.h"
#include "ui/window/pictures.h"

namespace parvenel::ui {

namespace {

const QColor kResultBackground(0xEA, 0xEA, 0xEA);

constexpr char kExplanation[] =
    "MD5算法，是一种高可靠性的算法，同样的内容一定生成相同的校验码\n"
    "，不同的内容一定生成不同的校验码常用于金融认真等高可靠性领域！\n"
    "本工具采用MD5算法生成校验码，可作为文件/字符是否被修改,是否破坏\n"
    "的可靠依据，程序支持直接拖放文件校验!\n"
    "  ";

// "<name>:已校验37%": the share of the file's bytes digested so far, in whole percent.
QString ProgressText(const QString& name, int64_t bytesDigested, int64_t size) {
  const int64_t percent = size > 0 ? std::min<int64_t>(100, bytesDigested * 100 / size) : 100;
  return name + QStringLiteral(":已校验%1%").arg(percent);
}

// The hourglass for as long as it lives, also when an exception leaves the scope.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

void TFrm_Main::BuildChecksumPanel() {
  GroupBox3 = NewControl<QGroupBox>(Pnl_Encrypt, "GroupBox3", {2, 1, 471, 121},
                                    QStringLiteral("MD5文件校验"));
  Label6 = NewControl<QLabel>(GroupBox3, "Label6", {6, 16, 67, 13}, QStringLiteral("文件路径:"));
  edt_path = NewControl<QLineEdit>(GroupBox3, "edt_path", {6, 32, 374, 21});
  Image2 = NewControl<QLabel>(GroupBox3, "Image2", {69, 58, 32, 34});
  Image2->setScaledContents(true);
  Image2->setPixmap(LoadPicture(kDocumentPicture));
  CB_Copy = NewControl<QCheckBox>(GroupBox3, "CB_Copy", {103, 57, 129, 17},
                                  QStringLiteral("加密后复制到剪贴板"));
  CB_Copy->setChecked(true);
  btn_Check =
      NewButton(GroupBox3, "btn_Check", QStringLiteral("选择文件并校验"), {275, 59, 104, 30});
  SetColour(*btn_Check, QPalette::ButtonText, kBlue);
  SetFont(*btn_Check, 13, false);
  // Enter is KeyDown's alone: a button that clicks on Enter by itself would check twice.
  btn_Check->setAutoDefault(false);
  connect(btn_Check, &QPushButton::clicked, this, Guarded(this, &TFrm_Main::btn_CheckClick));
  OnKeyPress(*btn_Check, [this](int key) { KeyDown(key); });
  Label7 = NewControl<QLabel>(GroupBox3, "Label7", {6, 76, 59, 16}, QStringLiteral("校验码："));
  edt_Result = NewControl<ReadOnlyBox>(GroupBox3, "edt_Result", {6, 94, 374, 24});
  SetColour(*edt_Result, QPalette::Base, kResultBackground);
  SetColour(*edt_Result, QPalette::Text, kGreen);
  SetFont(*edt_Result, 13, true);
  // Selected by a copy, yet its green digest is what the user looks for; so is edt_NewPwd's.
  HideSelectionWithoutFocus(*edt_Result);
  BuildTextDigestBox();

  Memo1 = NewControl<QPlainTextEdit>(Pnl_Encrypt, "Memo1", {3, 202, 380, 78},
                                     QString::fromUtf8(kExplanation));
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetColour(*Memo1, QPalette::Base, palette().color(QPalette::Button));
}

void TFrm_Main::BuildTextDigestBox() {
  GroupBox2 = NewControl<QGroupBox>(Pnl_Encrypt, "GroupBox2", {2, 124, 467, 77},
                                    QStringLiteral("MD5字符串加密"));
  Label8 = NewControl<QLabel>(GroupBox2, "Label8", {5, 23, 41, 13}, QStringLiteral("明文"));
  edt_OldPwd = NewControl<QLineEdit>(GroupBox2, "edt_OldPwd", {31, 19, 278, 21});
  // Qt cuts a line at 32,767 characters unless told otherwise; a digest is of the whole text.
  edt_OldPwd->setMaxLength(std::numeric_limits<int>::max());
  // Qt masks with the platform's own character unless the style says otherwise.
  edt_OldPwd->setStyleSheet(QStringLiteral("lineedit-password-character: 35;"));
  CheckBox1 =
      NewControl<QCheckBox>(GroupBox2, "CheckBox1", {313, 21, 82, 17}, QStringLiteral("加强安全"));
  connect(CheckBox1, &QCheckBox::toggled, this, Guarded(this, &TFrm_Main::CheckBox1Click));
  Label9 = NewControl<QLabel>(GroupBox2, "Label9", {5, 50, 41, 13}, QStringLiteral("密文"));
  edt_NewPwd = NewControl<QLineEdit>(GroupBox2, "edt_NewPwd", {31, 48, 278, 21});
  SetColour(*edt_NewPwd, QPalette::Text, kGreen);
  HideSelectionWithoutFocus(*edt_NewPwd);
  BitBtn3 = NewButton(GroupBox2, "BitBtn3", QStringLiteral("加密"), {310, 46, 35, 25});
  connect(BitBtn3, &QPushButton::clicked, this, Guarded(this, &TFrm_Main::BitBtn3Click));
  BitBtn4 = NewButton(GroupBox2, "BitBtn4", QStringLiteral("复制"), {347, 46, 35, 25});
  connect(BitBtn4, &QPushButton::clicked, this, Guarded(this, &TFrm_Main::BitBtn4Click));
}

void TFrm_Main::btn_CheckClick() {
  if (!OpenDialog1->Execute()) return;
  StatusBar1->SetPanelText(1, QString());
  edt_Result->clear();
  const std::optional<std::string> path = PathBytesOf(OpenDialog1->FileName());
  edt_path->setText(path ? ShownPath(*path) : OpenDialog1->FileName());
  if (!path) {
    ShowError(UnusableNameMessage(OpenDialog1->FileName()));
    return;
  }
  std::optional<File> file = OpenToCheck(*path);
  if (!file) return;
  const WaitCursor hourglass;
  ShowChecksumOf(*file);
}

void TFrm_Main::KeyDown(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) btn_CheckClick();
}

std::optional<File> TFrm_Main::OpenToCheck(const std::string& path) {
  // Never waits on a FIFO or a device, nor reads one without end.
  std::optional<File> file = File::OpenIfRegular(path);
  if (!file) {
    edt_Result->clear();
    ShowError(QStringLiteral("待校验文件不存在或不是普通文件：\n") + ShownPath(path));
  }
  return file;
}

void TFrm_Main::ShowChecksumOf(File& file) {
  const QString name = ShownPath(FileNameOf(file.Path()));
  QString checksum;
  try {
    // Nothing else may start meanwhile, but the window stays painted and shows how far it got.
    const RunScope busy(*this);
    DigestPump pump;
    const QScopedValueRollback<DigestPump*> holding(digestPump_, &pump);
    const int64_t size = file.Size();
    const Md5Digest digest = Md5OfOpenFile(file, kStepBytes, [&](int64_t bytesDigested) {
      StatusBar1->SetPanelText(1, ProgressText(name, bytesDigested, size));
      pump.Pump();
    });
    checksum = QString::fromStdString(GroupedDigestText(digest));
  } catch (...) {
    // No checksum for bytes that were not read, and no older one beside the new path either.
    edt_Result->clear();
    StatusBar1->SetPanelText(1, QString());
    throw;
  }
  edt_Result->setText(checksum);
  StatusBar1->SetPanelText(1, name + QStringLiteral(":校验码已生成！"));
  if (CB_Copy->isChecked()) CopyAllOf(edt_Result);
}

void TFrm_Main::AfterDigest(std::function<void()> call) {
  if (digestPump_ != nullptr) {
    digestPump_->RunAfter(*this, std::move(call));
  } else {
    call();
  }
}

void TFrm_Main::CopyAllOf(QLineEdit* box) {
  // Copying an empty selection leaves the clipboard as it was, as the platform's edit boxes do.
  if (box->text().isEmpty()) return;
  box->selectAll();
  desktop_.SetClipboardText(box->selectedText());
}

void TFrm_Main::BitBtn3Click() {
  const QByteArray text = edt_OldPwd->text().toLocal8Bit();
  edt_NewPwd->setText(
      QString::fromStdString(Md5HexOfText(std::string_view(text.constData(), text.size()))));
}

void TFrm_Main::BitBtn4Click() { CopyAllOf(edt_NewPwd); }

void TFrm_Main::CheckBox1Click() {
  edt_OldPwd->setEchoMode(CheckBox1->isChecked() ? QLineEdit::Password : QLineEdit::Normal);
}

}  // namespace parvenel::ui

// The program's one window: its frame, navigation strip, status bar, dialogs and start-up. Each
// content panel's controls and handlers are declared in its own section below and defined in the
// panel's own file; the controls carry their names as Qt object names.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "join/join_run.h"
#include "join/piece_list.h"
#include "platform/files.h"
#include "split/split_state.h"
#include "ui/desktop/file_dialogs.h"
#include "ui/widgets/spin_edit.h"
#include "ui/widgets/status_bar.h"
#include "ui/window/button_keys.h"

namespace parvenel::ui {

class BoxPath;
class Desktop;
class DigestPump;

class TFrm_Main : public QWidget {
  Q_OBJECT

 public:
  // Every box, dialog and shell request goes through `desktop`, which must outlive the window.
  // Builds the whole layout and wires the drops, then runs FormCreate.
  explicit TFrm_Main(Desktop& desktop, QWidget* parent = nullptr);

  // Marks a split, join or checksum in progress for its lifetime. A close asked for meanwhile is
  // held back and carried out once the last scope has ended and no modal box is open any more.
  class RunScope {
   public:
    explicit RunScope(TFrm_Main& window);
    ~RunScope();
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

   private:
    TFrm_Main& window_;
  };

  // True while a RunScope is alive.
  bool RunActive() const { return activeRuns_ > 0; }

  // Start-up: centres the window on its screen, writes the date into status panel 0, lays both
  // gauges hidden over status panel 1 and shows the split panel.
  void FormCreate();

  // The navigation strip: each shows its panel and hides the other four.
  void btn_DivideClick();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void SpeedButton5Click();
  void SpeedButton6Click();
  // "退出": closes the window, which ends the program (held back while a run is active).
  void SpeedButton4Click();

  QLabel* Image1;
  QLabel* Label1;
  QFrame* Panel1;
  QFrame* Pnl_Left;
  QToolButton* btn_Divide;
  QToolButton* SpeedButton2;
  QToolButton* SpeedButton3;
  QToolButton* SpeedButton5;
  QToolButton* SpeedButton6;
  QToolButton* SpeedButton7;
  QToolButton* SpeedButton4;
  QFrame* Pnl_Divided;
  QFrame* Pnl_Together;
  QFrame* Pnl_Encrypt;
  QFrame* Pnl_Help;
  QFrame* Pnl_About;
  // Panel 0 the date, panel 1 the status line shared by the runs and the checksum, panel 2 empty.
  PanelStatusBar* StatusBar1;
  // Split and join progress; created on their panels, moved into the status bar by FormCreate.
  QProgressBar* Gauge1;
  QProgressBar* Gauge2;
  // Shared by the split and checksum panels, which share its memory of filter and file name.
  OpenFileDialog* OpenDialog1;
  SaveFileDialog* SaveDialog1;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void BuildFrame();
  void BuildStrip();
  void BuildPanels();
  void CentreOnScreen();
  void LayGaugeInStatusBar(QProgressBar* gauge);
  // Shows `shown` and hides the other panels; a focus left on a hidden one moves to the first
  // control of `shown` that Tab reaches, or is cleared when it has none.
  void ShowPanel(const QFrame* shown);
  QWidget* FirstTabStopIn(const QWidget& panel) const;
  // An error box in the window's voice, captioned "错误提示".
  void ShowError(const QString& text);
  void QueueDeferredClose();
  void CloseIfDue();
  void DescribeForScreenReaders();  // accessibility.cpp: names, descriptions, buddies, Tab order

  Desktop& desktop_;
  int activeRuns_ = 0;
  bool closePending_ = false;
  ButtonKeys buttonKeys_{*this};

  // ---- Split panel (split_panel.cpp) ----
 public:
  // Makes `button` the cancel button of `panel`: Esc presses it while that panel is shown (unless
  // the focused control keeps Esc, as a spin edit or an open drop-down list does). Each run panel
  // registers its "停止" once, when it is built. Both must live as long as the window.
  void RegisterCancelButton(const QWidget* panel, QAbstractButton* button) {
    buttonKeys_.RegisterCancel(*panel, *button);
  }

  // "选择" by the source: the open dialog's confirmed name becomes the source text, whose size
  // line is then refreshed as by edt_srcExit. A cancel changes nothing.
  void Button1Click();
  // Leaving the source box: the size line shows the size in bytes of the file the trimmed text
  // names, in green, or "待分割文件不存在" in red (a name Qt could not carry says so instead). A
  // file that exists but cannot be opened raises FileError and the line keeps its text.
  void edt_srcExit();
  // "选择" by the destination: the folder picker's answer becomes the destination text, empty
  // when the picker is cancelled.
  void Button2Click();
  // Both radio buttons, when `sender` becomes the checked one: by size enables the size and its
  // unit and disables the count; by count the reverse. Until the first change all are enabled.
  void rb_BySizeClick(const QRadioButton* sender);
  // "分割": the split request with the panel's options; only btn_Start is disabled while it runs.
  // A source or destination name Qt could not carry is refused with an error box.
  void btn_StartClick();
  // "停止": the running split ends after the step in progress.
  void BitBtn2Click();

  QLabel* Label2;
  QLineEdit* edt_src;
  QPushButton* Button1;
  QLabel* Label5;
  QLineEdit* edt_des;
  QPushButton* Button2;
  QLabel* Lab_SizeInfo;
  QGroupBox* GroupBox1;
  QRadioButton* rb_BySize;
  QLabel* Label4;
  SpinEdit* sedt_size;
  QComboBox* CB_unit;
  QRadioButton* RB_ByCount;
  QLabel* Label3;
  SpinEdit* sedt_count;
  QLabel* Lab_DivideInfo;
  QPushButton* btn_Start;
  QPushButton* BitBtn2;
  // The split's plan (PieceCount, PieceSize), result folder (ResultDir) and stop flag
  // (StopSplit), shared by the run and the stop button.
  SplitState Split;

 private:
  void BuildSplitPanel();
  void BuildSplitOptions();
  void ShowSizeLine(const QString& text, const QColor& colour);

  // What edt_src and edt_des name, a dropped or chosen path byte for byte.
  BoxPath* sourcePath_;
  BoxPath* destinationPath_;

  // ---- Join panel (join_panel.cpp) ----
 public:
  // "选择": the folder picker's answer (empty when cancelled) becomes the folder text; the folder
  // is listed and the list sorted ascending.
  void BitBtn6Click();
  // Leaving the folder box, or Enter in it: the text as typed, untrimmed, is listed unsorted.
  // Other keys do nothing. A folder name Qt could not carry empties the list, with an error box.
  void edt_TogDirExit();
  void edt_TogDirKeyDown(int key);
  // The order buttons: descending, ascending, up, down, delete the selected name, clear.
  void BitBtn7Click();
  void btn_ascClick();
  void BitBtn8Click();
  void BitBtn9Click();
  void BitBtn10Click();
  void BitBtn1Click();
  // "合成": asks for the output name, then joins the list as it is now, in its order. A folder
  // or output name Qt could not carry is refused with an error box.
  void btn_StartTogClick();
  // "停止": the running join ends after the file being appended.
  void BitBtn5Click();

  QLabel* Label10;
  QLineEdit* edt_TogDir;
  QPushButton* BitBtn6;
  QGroupBox* GroupBox4;
  // Mirrors the piece list, names and selection; a click on a row selects it in the list too.
  QListWidget* ListBox1;
  QGroupBox* GroupBox5;
  QPushButton* BitBtn7;
  QPushButton* btn_asc;
  QPushButton* BitBtn8;
  QPushButton* BitBtn9;
  QPushButton* BitBtn10;
  QPushButton* BitBtn1;
  QPushButton* btn_StartTog;
  QPushButton* BitBtn5;

 private:
  void BuildJoinPanel();
  void BuildOrderButtons();
  void ListFolderOfBox();
  // Applies an order operation of the piece list, then shows the list.
  void Reorder(void (*operation)(PieceList&));
  void ShowPieceList();
  void TakeListSelection();

  // What edt_TogDir names, a chosen folder byte for byte.
  BoxPath* folderPath_;
  PieceList pieceList_;
  JoinState joinState_;

  // ---- Checksum panel (checksum_panel.cpp) ----
 public:
  // "选择文件并校验": the chosen file's checksum, grouped in upper case, into edt_Result, its name
  // into the status line and, with CB_Copy ticked, onto the clipboard. A cancel changes nothing.
  // A name Qt could not carry, or no regular file, gets an error box; a file that cannot be read
  // raises FileError. Either way edt_Result and the status line are left empty.
  void btn_CheckClick();
  // Key presses on btn_Check (Qt::Key values): Enter checks once; other keys are left alone.
  void KeyDown(int key);
  // "加密": edt_NewPwd = the lower-case MD5 of edt_OldPwd's text as typed, in the system's
  // 8-bit encoding.
  void BitBtn3Click();
  // "复制": all of edt_NewPwd onto the clipboard.
  void BitBtn4Click();
  // "加强安全": edt_OldPwd shows "#" for each character while ticked; its text stays the same.
  void CheckBox1Click();

  QGroupBox* GroupBox3;
  QLabel* Label6;
  QLineEdit* edt_path;
  QLabel* Image2;
  QCheckBox* CB_Copy;
  QPushButton* btn_Check;
  QLabel* Label7;
  QLineEdit* edt_Result;
  QGroupBox* GroupBox2;
  QLabel* Label8;
  QLineEdit* edt_OldPwd;
  QCheckBox* CheckBox1;
  QLabel* Label9;
  QLineEdit* edt_NewPwd;
  QPushButton* BitBtn3;
  QPushButton* BitBtn4;
  QPlainTextEdit* Memo1;

 private:
  void BuildChecksumPanel();
  void BuildTextDigestBox();
  // The file at `path` opened for its checksum; nothing, edt_Result emptied and an error box
  // shown, when it is no regular file (missing, a folder, a FIFO, a device).
  std::optional<File> OpenToCheck(const std::string& path);
  // The checksum steps that the button and a drop share: the file is digested with its progress
  // in the status line, the input that comes meanwhile held back until it is over; edt_Result is
  // overwritten, or emptied with the status line when the file cannot be read (the FileError goes
  // on); then the status line and the clipboard.
  void ShowChecksumOf(File& file);
  void CopyAllOf(QLineEdit* box);
  // Runs `call` now, or, while a file is being digested, once that is over, in order with the
  // input held back meanwhile.
  void AfterDigest(std::function<void()> call);

  // Holds the input back while a file is being digested.
  DigestPump* digestPump_ = nullptr;

  // ---- Dropped files (dropped_files.cpp) ----
 public:
  // Files dropped from the file manager onto edt_path, their paths' bytes in the order dragged:
  // status line and edt_path emptied, then the first file is checked as by "选择文件并校验" (no
  // hourglass; the others are ignored).
  void PathEditWndProc(const std::vector<std::string>& files);
  // Files dropped onto edt_src: status line emptied, the first file becomes the one to split,
  // byte for byte while the box shows it unchanged. Lab_SizeInfo follows only when the box next
  // loses the focus.
  void SourceEditWndProc(const std::vector<std::string>& files);

 private:
  // Lets edt_path and edt_src take dropped files. Everything else they do, typing, selecting, the
  // context menu and a drop of plain text, stays as it was.
  void InstallDropHandlers();

  // ---- Help, about and cooperation (info_panels.cpp) ----
  // SpeedButton7 ("合作") is created by the strip; its handler is declared and connected here.
 public:
  // The about page's links ask the desktop to open a new mail to the maker, or a web shop. What
  // becomes of the request is not checked.
  void Label18Click();
  void Label19Click();
  void Label20Click();
  // "合作": the cooperation box with the maker's mail, number and blog.
  void SpeedButton7Click();

  // The usage help; editable, never saved.
  QTextEdit* RichEdit1;
  QLabel* Label12;
  QFrame* Bevel1;
  QLabel* Lbl_Version;
  QLabel* Label13;
  QLabel* Label14;
  QLabel* Label15;
  QLabel* Label18;
  QLabel* Label16;
  QLabel* Label19;
  QLabel* Label20;
  QFrame* Bevel2;
  QLabel* Label17;

 private:
  void BuildHelpPanel();
  void BuildAboutPanel();
  void BuildAboutLinks();
};

}  // namespace parvenel::ui

#include "ui/window/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QScreen>

#include "platform/locale.h"
#include "run/run_texts.h"
#include "ui/desktop/desktop.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/handler.h"
#include "ui/widgets/named.h"
#include "ui/widgets/navigation_button.h"
#include "ui/window/control_row.h"
#include "ui/window/pictures.h"

// Resources compiled into a static library are registered only when asked for by name, and the
// macro must be used outside any namespace.
static void RegisterPictures() { Q_INIT_RESOURCE(parvenel); }

namespace parvenel::ui {

namespace {

constexpr char kOpenFilters[] =
    "文本文件(*.txt)|*.txt|WORD文件(*.doc)|*.doc|EXCEL文件(*.xls)|*.xls|"
    "压缩文件(*.rar)|*.rar|全部文件(*.*)|*.*";
constexpr int kAllFilesFilter = 5;

// SpeedButton7's handler belongs to the cooperation box and is connected where it is defined.
// "退出" has no key of its own: the close box's Alt+F4 does the same.
const ControlRow<QToolButton> kStripButtons[] = {
    {.Member = &TFrm_Main::btn_Divide,
     .Name = "btn_Divide",
     .Geometry = {2, 5, 60, 30},
     .Caption = "分割",
     .Glyph = kDivideGlyph,
     .Handler = &TFrm_Main::btn_DivideClick,
     .CtrlKey = Qt::Key_1},
    {.Member = &TFrm_Main::SpeedButton2,
     .Name = "SpeedButton2",
     .Geometry = {2, 39, 60, 30},
     .Caption = "组合",
     .Glyph = kJoinGlyph,
     .Handler = &TFrm_Main::SpeedButton2Click,
     .CtrlKey = Qt::Key_2},
    {.Member = &TFrm_Main::SpeedButton3,
     .Name = "SpeedButton3",
     .Geometry = {2, 73, 60, 30},
     .Caption = "加密",
     .Glyph = kEncryptGlyph,
     .Handler = &TFrm_Main::SpeedButton3Click,
     .CtrlKey = Qt::Key_3},
    {.Member = &TFrm_Main::SpeedButton5,
     .Name = "SpeedButton5",
     .Geometry = {2, 108, 60, 30},
     .Caption = "帮助",
     .Glyph = kHelpGlyph,
     .Handler = &TFrm_Main::SpeedButton5Click,
     .CtrlKey = Qt::Key_4},
    {.Member = &TFrm_Main::SpeedButton6,
     .Name = "SpeedButton6",
     .Geometry = {2, 142, 60, 30},
     .Caption = "关于",
     .Glyph = kAboutGlyph,
     .Handler = &TFrm_Main::SpeedButton6Click,
     .CtrlKey = Qt::Key_5},
    {.Member = &TFrm_Main::SpeedButton7,
     .Name = "SpeedButton7",
     .Geometry = {2, 176, 60, 30},
     .Caption = "合作",
     .Glyph = kCooperateGlyph,
     .CtrlKey = Qt::Key_6},
    {.Member = &TFrm_Main::SpeedButton4,
     .Name = "SpeedButton4",
     .Geometry = {2, 211, 60, 30},
     .Caption = "退出",
     .Glyph = kExitGlyph,
     .Handler = &TFrm_Main::SpeedButton4Click},
};

// Its frame: a title, the system menu, minimise and close, and no maximise; fixed size on
// Windows too, where a frame that may be resized can be maximised whatever the buttons say.
constexpr Qt::WindowFlags kFrameFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
constexpr Qt::WindowStates kResizedStates = Qt::WindowMaximized | Qt::WindowFullScreen;

struct ContentPanel {
  QFrame* TFrm_Main::*Member;
  const char* Name;
};

// In the order in which a panel switch sets their visibility.
const ContentPanel kContentPanels[] = {
    {&TFrm_Main::Pnl_Divided, "Pnl_Divided"}, {&TFrm_Main::Pnl_Together, "Pnl_Together"},
    {&TFrm_Main::Pnl_Encrypt, "Pnl_Encrypt"}, {&TFrm_Main::Pnl_Help, "Pnl_Help"},
    {&TFrm_Main::Pnl_About, "Pnl_About"},
};

QFrame* NewPanel(QWidget* parent, const char* name, const QRect& rect, QFrame::Shadow shadow) {
  auto* panel = NewControl<QFrame>(parent, name, rect);
  panel->setFrameStyle(QFrame::Panel | shadow);
  panel->setLineWidth(1);
  return panel;
}

// Placed when FormCreate lays it in the status bar.
QProgressBar* NewGauge(QWidget* parent, const char* name) {
  auto* gauge = Named(new QProgressBar(parent), name);
  gauge->setTextVisible(true);
  gauge->setFormat(QStringLiteral("%p%"));
  gauge->setAlignment(Qt::AlignCenter);
  gauge->hide();
  return gauge;
}

}  // namespace

TFrm_Main::TFrm_Main(Desktop& desktop, QWidget* parent) : QWidget(parent), desktop_(desktop) {
  RegisterPictures();
  setObjectName(QStringLiteral("Frm_Main"));
  BuildFrame();
  BuildStrip();
  BuildPanels();
  BuildSplitPanel();
  BuildJoinPanel();
  BuildChecksumPanel();
  BuildHelpPanel();
  BuildAboutPanel();
  // Once only: FormCreate may run again, and must not wire the drops a second time.
  InstallDropHandlers();
  FormCreate();
  DescribeForScreenReaders();
}

void TFrm_Main::BuildFrame() {
  setWindowFlags(kFrameFlags);
  setWindowTitle(QStringLiteral("TessavoParvenelV1.0"));
  setWindowIcon(ApplicationIcon());
  setFixedSize(452, 329);
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  setAutoFillBackground(true);
  setFont(WindowFont(11));

  Image1 = NewControl<QLabel>(this, "Image1", {0, 0, 451, 49});
  Image1->setScaledContents(true);
  Image1->setPixmap(LoadPicture(kBannerPicture));

  Label1 =
      NewControl<QLabel>(this, "Label1", {328, 19, 137, 18}, QStringLiteral("欢迎使用Tessavo软件"));
  SetFont(*Label1, 0, true);
  SetColour(*Label1, QPalette::WindowText, Qt::white);

  Panel1 = NewPanel(this, "Panel1", {0, 52, 452, 258}, QFrame::Sunken);
  Pnl_Left = NewPanel(Panel1, "Pnl_Left", {1, 1, 65, 256}, QFrame::Raised);

  StatusBar1 = NewControl<PanelStatusBar>(this, "StatusBar1", {0, 310, 452, 19},
                                          std::vector<int>{100, 250, 100});

  OpenDialog1 =
      Named(new OpenFileDialog(desktop_, QString::fromUtf8(kOpenFilters), kAllFilesFilter, this),
            "OpenDialog1");
  SaveDialog1 = Named(new SaveFileDialog(desktop_, this), "SaveDialog1");
}

void TFrm_Main::BuildStrip() {
  for (const ControlRow<QToolButton>& entry : kStripButtons) {
    auto* button = NewControl<NavigationButton>(Pnl_Left, entry.Name, entry.Geometry,
                                                QString::fromUtf8(entry.Caption),
                                                QIcon(QString::fromUtf8(entry.Glyph)));
    if (entry.Handler != nullptr) {
      connect(button, &QToolButton::clicked, this, Guarded(this, entry.Handler));
    }
    if (entry.CtrlKey != Qt::Key_unknown) {
      const QKeyCombination key(Qt::ControlModifier, entry.CtrlKey);
      buttonKeys_.Register(key, *button);
      button->setToolTip(QStringLiteral("%1 (%2)").arg(
          button->text(), QKeySequence(key).toString(QKeySequence::NativeText)));
    }
    this->*entry.Member = button;
  }
}

void TFrm_Main::BuildPanels() {
  for (const ContentPanel& entry : kContentPanels) {
    this->*entry.Member = NewPanel(Panel1, entry.Name, {66, 1, 385, 256}, QFrame::Raised);
  }
  Gauge1 = NewGauge(Pnl_Divided, "Gauge1");
  Gauge2 = NewGauge(Pnl_Together, "Gauge2");
}

void TFrm_Main::FormCreate() {
  CentreOnScreen();
  StatusBar1->SetPanelText(
      0, QStringLiteral("  ") + QString::fromStdString(LocalTimeText("%Y-%m-%d")));
  edt_path->clear();
  edt_path->resize(edt_path->width(), 25);
  LayGaugeInStatusBar(Gauge2);
  LayGaugeInStatusBar(Gauge1);
  joinState_.StopJoin = false;
  btn_DivideClick();
}

void TFrm_Main::CentreOnScreen() {
  // Before the first show the window system has not reported the frame yet, so the outer size is
  // the client size then; once shown, the frame is included.
  const QRect screenArea = screen()->geometry();
  const QSize outer = frameGeometry().size();
  move(screenArea.x() + (screenArea.width() - outer.width()) / 2,
       screenArea.y() + (screenArea.height() - outer.height()) / 2);
}

void TFrm_Main::LayGaugeInStatusBar(QProgressBar* gauge) {
  gauge->setParent(StatusBar1);
  gauge->setGeometry(StatusBar1->PanelWidth(0) + 5, 3, StatusBar1->PanelWidth(1) - 6, 10);
  gauge->hide();
}

void TFrm_Main::ShowPanel(const QFrame* shown) {
  for (const ContentPanel& entry : kContentPanels) {
    QFrame* panel = this->*entry.Member;
    panel->setVisible(panel == shown);
  }
  // The strip never takes the focus, so it may have been left on a panel now hidden, where
  // nobody would see it.
  QWidget* focused = focusWidget();
  if (focused != nullptr && focused->isVisible()) return;
  if (focused != nullptr) focused->clearFocus();
  if (QWidget* first = FirstTabStopIn(*shown)) first->setFocus(Qt::OtherFocusReason);
}

QWidget* TFrm_Main::FirstTabStopIn(const QWidget& panel) const {
  for (QWidget* next = nextInFocusChain(); next != this; next = next->nextInFocusChain()) {
    if (panel.isAncestorOf(next) && next->isVisible() && next->isEnabled() &&
        (next->focusPolicy() & Qt::TabFocus) && next->focusProxy() == nullptr) {
      return next;
    }
  }
  return nullptr;
}

void TFrm_Main::btn_DivideClick() { ShowPanel(Pnl_Divided); }
void TFrm_Main::SpeedButton2Click() { ShowPanel(Pnl_Together); }
void TFrm_Main::SpeedButton3Click() { ShowPanel(Pnl_Encrypt); }
void TFrm_Main::SpeedButton5Click() { ShowPanel(Pnl_Help); }
void TFrm_Main::SpeedButton6Click() { ShowPanel(Pnl_About); }
void TFrm_Main::SpeedButton4Click() { close(); }

void TFrm_Main::ShowError(const QString& text) {
  desktop_.ShowMessage(text, QString::fromUtf8(kErrorCaption), MessageIcon::kError);
}

TFrm_Main::RunScope::RunScope(TFrm_Main& window) : window_(window) { ++window_.activeRuns_; }

TFrm_Main::RunScope::~RunScope() {
  if (--window_.activeRuns_ == 0 && window_.closePending_) window_.QueueDeferredClose();
}

void TFrm_Main::closeEvent(QCloseEvent* event) {
  // Closing the last window quits the application, and after quit() every nested event loop
  // returns at once: the run's closing box would never show. So the close waits for the run.
  if (RunActive()) {
    closePending_ = true;
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void TFrm_Main::changeEvent(QEvent* event) {
  // A fixed-size window offers no maximise, yet a window manager or another program may still
  // ask for it (or for the full screen): the window stays as it is.
  if (event->type() == QEvent::WindowStateChange && (windowState() & kResizedStates)) {
    setWindowState(windowState() & ~kResizedStates);
  }
  QWidget::changeEvent(event);
}

bool TFrm_Main::event(QEvent* event) {
  // A modal box (the run's closing box, an error box) has gone: a held-back close may go ahead.
  if (event->type() == QEvent::WindowUnblocked && closePending_) QueueDeferredClose();
  return QWidget::event(event);
}

void TFrm_Main::QueueDeferredClose() {
  // Queued, so that an error box shown for an exception that ended the run comes first.
  QMetaObject::invokeMethod(this, &TFrm_Main::CloseIfDue, Qt::QueuedConnection);
}

void TFrm_Main::CloseIfDue() {
  if (!closePending_ || RunActive() || QApplication::activeModalWidget() != nullptr) return;
  closePending_ = false;
  close();
}

}  // namespace parvenel::ui

#include "ui/widgets/navigation_button.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace parvenel::ui {

namespace {

constexpr int kGlyphSize = 16;
constexpr int kGlyphTop = 1;

}  // namespace

NavigationButton::NavigationButton(const QString& caption, const QIcon& glyph, QWidget* parent)
    : QToolButton(parent) {
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  setIcon(glyph);
  setIconSize(QSize(kGlyphSize, kGlyphSize));
  setText(caption);
}

void NavigationButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  const QIcon glyph = option.icon;
  // The style draws the panel and the focus, the glyph and the caption are placed here.
  option.text.clear();
  option.icon = QIcon();
  painter.drawComplexControl(QStyle::CC_ToolButton, option);

  QPoint shift;
  if (option.state & (QStyle::State_Sunken | QStyle::State_On)) {
    shift = QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                   style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
  }
  QIcon::Mode mode = QIcon::Normal;
  if (!isEnabled()) {
    mode = QIcon::Disabled;
  } else if (option.state & QStyle::State_MouseOver) {
    mode = QIcon::Active;
  }
  const QRect glyphBox = QRect(0, kGlyphTop, width(), kGlyphSize).translated(shift);
  glyph.paint(&painter, glyphBox, Qt::AlignCenter, mode);
  const QRect captionBox =
      QRect(0, glyphBox.bottom() + 1, width(), height() - glyphBox.bottom() - 1).translated(shift);
  painter.drawItemText(captionBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, palette(),
                       isEnabled(), caption, QPalette::ButtonText);
}

}  // namespace parvenel::ui

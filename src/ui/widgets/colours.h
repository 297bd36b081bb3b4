// The named colours of the window's texts, as the platform's standard colours define them.
#pragma once

#include <QColor>

namespace parvenel::ui {

inline const QColor kGreen(0, 128, 0);
inline const QColor kRed(255, 0, 0);
inline const QColor kTeal(0, 128, 128);
inline const QColor kBlue(0, 0, 255);

}  // namespace parvenel::ui

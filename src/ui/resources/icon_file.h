// The Windows icon file (.ico) of the program, for its executable's resources: one PNG picture
// per size, the form that Windows reads since Vista.
#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace parvenel::pictures {

// Writes `pictures` (square, at most 256 x 256 each) into one icon file at `path`. False when a
// picture does not fit the format or the file cannot be written.
bool SaveIconFile(const QList<QImage>& pictures, const QString& path);

}  // namespace parvenel::pictures

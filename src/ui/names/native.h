// What the window does differently on each system, one implementation file per system: how a
// path reaches the engines from Qt's text and from a dropped file's address, and the faces that
// draw the window's font.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <string>

namespace parvenel::ui {

// Whether Qt's `text` of a path can name a file once in the engines' UTF-8. On POSIX names are
// bytes, and Qt shows bytes that are not UTF-8 as U+FFFD, so such a text names no file; on
// Windows names are UTF-16, which UTF-8 carries whole except for a lone surrogate.
bool NamesAFile(const QString& text);

// The path of a local file's address as the engines take it. POSIX: the bytes the file manager
// gave, whatever their encoding ("//host" first for a file on another host). Windows: the
// name in UTF-8 with the system's separators ("C:\dir\file", "\\host\share\file").
std::string LocalPathOf(const QUrl& localFile);

// The font faces of the window, first choice first: the face it was drawn for, and the faces
// that stand in for it where the system lacks or renames it.
QStringList WindowFontFaces();

}  // namespace parvenel::ui

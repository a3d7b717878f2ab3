#pragma once

#include <QStringList>

class QQuickItem;

// The text styles the home showed at the last start, kept in a small file
// beside the preferences. Font engines are made per thread, and each one
// costs a font-configuration lookup: the next start makes them on the GUI
// thread while the QML still compiles on the engine's loader thread, instead
// of one by one while the home is built.
namespace qx::startFonts {

// Where the list is kept.
QString defaultFile();
// The distinct fonts of the text items under `root` (QFont::toString, sorted).
QStringList usedBy(const QQuickItem *root);
// Keeps `fonts` in `file`; leaves the file alone when it holds them already.
// False when it could not be written.
bool remember(const QString &file, const QStringList &fonts);
// Makes the font engines of the fonts in `file` on this thread; returns how
// many it made. A missing or damaged file makes nothing.
int warm(const QString &file);

} // namespace qx::startFonts

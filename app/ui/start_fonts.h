#pragma once

#include <QString>
#include <QStringList>

class QQuickItem;

// The text styles the home showed at the last start, and the characters of
// its texts, kept in a small file beside the preferences. Font engines are
// made per thread, and each one costs a font-configuration lookup; so does
// each stand-in font for characters a font lacks (the invisible isolates
// around English lines, for one). The next start makes them on the GUI
// thread while the QML still compiles on the engine's loader thread,
// instead of one by one while the home is built.
namespace qx::startFonts {

struct Used {
    QStringList fonts;  // QFont::toString, sorted, each once
    QString characters; // each character of the texts once, in order
    bool operator==(const Used &) const = default;
};

// Where the list is kept.
QString defaultFile();
// The distinct fonts of the text items under `root`, and their characters.
Used usedBy(const QQuickItem *root);
// Keeps `used` in `file`; leaves the file alone when it holds it already.
// False when it could not be written.
bool remember(const QString &file, const Used &used);
// Makes the font engines of the fonts in `file` on this thread, with the
// stand-ins their characters need; returns how many fonts it made. A
// missing or damaged file makes nothing.
int warm(const QString &file);

} // namespace qx::startFonts

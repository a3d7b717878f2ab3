#include "start_fonts.h"

#include "platform/seams.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QSaveFile>

#include <algorithm>

namespace qx::startFonts {

namespace {
constexpr char kFileName[] = "/start-fonts";
// A home shows a dozen or two styles; a longer file is not ours.
constexpr int kMaxFonts = 64;
constexpr qint64 kMaxFileBytes = 16 * 1024;
// QFont::toString() writes this many fields and more; anything shorter was
// not written here, and QFont would read it as a family name.
constexpr qsizetype kFieldsOfAFont = 16;

bool showsText(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

void collect(const QQuickItem *item, QStringList &fonts)
{
    if (showsText(item))
        fonts << item->property("font").value<QFont>().toString();
    const auto children = item->childItems();
    for (const QQuickItem *child : children)
        collect(child, fonts);
}

QStringList read(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxFileBytes)
        return {};
    return QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
} // namespace

QString defaultFile() { return seams::dataDir() + QLatin1String(kFileName); }

QStringList usedBy(const QQuickItem *root)
{
    QStringList fonts;
    if (root)
        collect(root, fonts);
    std::sort(fonts.begin(), fonts.end());
    fonts.erase(std::unique(fonts.begin(), fonts.end()), fonts.end());
    return fonts.mid(0, kMaxFonts);
}

bool remember(const QString &file, const QStringList &fonts)
{
    if (read(file) == fonts)
        return true;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(fonts.join(QLatin1Char('\n')).toUtf8() + '\n');
    return out.commit();
}

int warm(const QString &file)
{
    int made = 0;
    for (const QString &line : read(file).mid(0, kMaxFonts)) {
        QFont font;
        if (line.count(QLatin1Char(',')) + 1 < kFieldsOfAFont || !font.fromString(line))
            continue;
        // The height asks for the engine of the font's common script, the
        // one text layout starts with.
        QFontMetricsF(font).height();
        ++made;
    }
    return made;
}

} // namespace qx::startFonts

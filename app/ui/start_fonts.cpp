#include "start_fonts.h"

#include "platform/seams.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QSaveFile>
#include <QTextLayout>

#include <algorithm>
#include <set>

namespace qx::startFonts {

namespace {
constexpr char kFileName[] = "/start-fonts";
// A home shows a dozen or two styles; a longer file is not ours.
constexpr int kMaxFonts = 64;
constexpr qint64 kMaxFileBytes = 16 * 1024;
// Latin text, digits and signs, and a few more: a home shows some dozens.
constexpr int kMaxCharacters = 512;
// QFont::toString() writes this many fields and more; anything shorter was
// not written here, and QFont would read it as a family name.
constexpr qsizetype kFieldsOfAFont = 16;
// The line of the characters; no font line starts so.
constexpr char kCharactersMark[] = "#text ";

bool showsText(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

void collect(const QQuickItem *item, QStringList &fonts, std::set<char32_t> &characters)
{
    if (showsText(item)) {
        fonts << item->property("font").value<QFont>().toString();
        for (const char32_t c : item->property("text").toString().toUcs4())
            if (c >= U' ' && c != U'\x7f')
                characters.insert(c);
    }
    const auto children = item->childItems();
    for (const QQuickItem *child : children)
        collect(child, fonts, characters);
}

QStringList read(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxFileBytes)
        return {};
    return QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

Used parse(const QStringList &lines)
{
    Used used;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String(kCharactersMark)))
            used.characters = line.mid(qsizetype(sizeof kCharactersMark) - 1);
        else
            used.fonts << line;
    }
    return used;
}

// Lays `text` out in `font`, as a text item does: the engines of each script
// in it and the stand-ins for the characters the font lacks are made, and
// the glyphs' advances are read.
void layOut(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}
} // namespace

QString defaultFile() { return seams::dataDir() + QLatin1String(kFileName); }

Used usedBy(const QQuickItem *root)
{
    Used used;
    std::set<char32_t> characters;
    if (root)
        collect(root, used.fonts, characters);
    std::sort(used.fonts.begin(), used.fonts.end());
    used.fonts.erase(std::unique(used.fonts.begin(), used.fonts.end()), used.fonts.end());
    used.fonts = used.fonts.mid(0, kMaxFonts);
    const std::vector<char32_t> kept(characters.begin(),
                                     std::next(characters.begin(), qMin<int>(characters.size(), kMaxCharacters)));
    used.characters = QString::fromUcs4(kept.data(), qsizetype(kept.size()));
    return used;
}

bool remember(const QString &file, const Used &used)
{
    if (parse(read(file)) == used)
        return true;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QStringList lines = used.fonts;
    if (!used.characters.isEmpty())
        lines << QLatin1String(kCharactersMark) + used.characters;
    out.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    return out.commit();
}

int warm(const QString &file)
{
    const Used used = parse(read(file));
    const QString characters = used.characters.left(2 * kMaxCharacters);
    int made = 0;
    for (const QString &line : used.fonts.mid(0, kMaxFonts)) {
        QFont font;
        if (line.count(QLatin1Char(',')) + 1 < kFieldsOfAFont || !font.fromString(line))
            continue;
        // The height asks for the engine of the font's common script, the
        // one text layout starts with.
        QFontMetricsF(font).height();
        if (!characters.isEmpty())
            layOut(characters, font);
        ++made;
    }
    return made;
}

} // namespace qx::startFonts

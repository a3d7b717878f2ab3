// Which table a locale reads.
#include "localizations.h"

#include <QRegularExpression>

namespace qx::l10n {

namespace {

QString codeOf(QLocale::Language language)
{
    // Qt keeps Tagalog only as an alias of Filipino: QLocale("tl") is fil_PH.
    if (language == QLocale::Filipino)
        return QStringLiteral("tl");
    // AnyLanguage, which parseName() gives for an unknown code, matches no entry of
    // languageCodes(), so the callers treat it as unsupported.
    return QLocale::languageToCode(language);
}

// An empty result means there is no table. The territory matters for Chinese alone: "pt_BR" gives
// "pt", "zh_TW" and a bare "zh" give "zh", and "zh_CN" gives "zh_CN".
QString tableOf(QLocale::Language language, QLocale::Territory territory)
{
    const QString code = codeOf(language);
    if (!languageCodes().contains(code))
        return {};
    if (code == QLatin1String("zh") && territory == QLocale::China)
        return QStringLiteral("zh_CN");
    return code;
}

// "zh-Hant-TW", "zh_CN.UTF-8", "in", "sr@latin": the language and, when the
// name gives one, the territory. Codes are looked up through QLocale so that
// deprecated ones get their replacement (in -> Indonesian).
struct NameParts {
    // These defaults stand for "not named". AnyTerritory differs from China, which is what lets a
    // bare "zh" reach the "zh" table.
    QLocale::Language language = QLocale::AnyLanguage;
    QLocale::Territory territory = QLocale::AnyTerritory;
};

NameParts parseName(const QString &localeName)
{
    static const QRegularExpression modifier(QStringLiteral("[.@].*$"));
    static const QRegularExpression separator(QStringLiteral("[-_]"));
    static const QRegularExpression territoryCode(QStringLiteral("^([A-Za-z]{2}|[0-9]{3})$"));

    QString name = localeName.trimmed();
    // The suffix has to go before the split: "zh_CN.UTF-8" would otherwise break into "zh",
    // "CN.UTF" and "8", and no part would match as a territory.
    name.remove(modifier);
    const QStringList parts = name.split(separator, Qt::SkipEmptyParts);
    NameParts out;
    // Empty parts are skipped, so "" and "_" both end here with an empty list, on which first()
    // must not be called.
    if (parts.isEmpty())
        return out;
    out.language = QLocale::codeToLanguage(parts.first().toLower());
    // Starts behind the language, since a two-letter language code would also match the territory
    // pattern. In "zh-Hant-TW" the four-letter "Hant" is passed over and "TW" is taken; the first
    // match wins.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (territoryCode.match(parts.at(i)).hasMatch()) {
            out.territory = QLocale::codeToTerritory(parts.at(i).toUpper());
            break;
        }
    }
    return out;
}

} // namespace

const QStringList &languageCodes()
{
    // Built once on first use, so the returned reference stays valid for later callers.
    // tableNames() and screenLocales() take their order from this list.
    static const QStringList codes{
        QStringLiteral("en"), QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("es"),
        QStringLiteral("fa"), QStringLiteral("fr"), QStringLiteral("id"), QStringLiteral("ja"),
        QStringLiteral("ms"), QStringLiteral("pt"), QStringLiteral("ru"), QStringLiteral("th"),
        QStringLiteral("tl"), QStringLiteral("uk"), QStringLiteral("vi"), QStringLiteral("zh")};
    return codes;
}

QStringList tableNames() { return languageCodes() + QStringList{QStringLiteral("zh_CN")}; }

QList<QLocale> screenLocales()
{
    QList<QLocale> out;
    for (const QString &code : languageCodes()) {
        if (code == QLatin1String("zh"))
            out << QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
        else if (code == QLatin1String("tl"))
            out << QLocale(QLocale::Filipino, QLocale::Philippines);
        else
            out << QLocale(code);
    }
    return out;
}

QList<QLocale> supportedLocales()
{
    QList<QLocale> out = screenLocales();
    // Added last, so that the entries stand in the same order as those of tableNames().
    out << QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    return out;
}

QString languageCode(const QLocale &locale) { return codeOf(locale.language()); }

bool isSupported(const QLocale &locale) { return languageCodes().contains(languageCode(locale)); }

// The language alone decides here; a territory in the name is parsed but not used.
bool isSupported(const QString &localeName) { return languageCodes().contains(codeOf(parseName(localeName).language)); }

QString tableFor(const QLocale &locale) { return tableOf(locale.language(), locale.territory()); }

QString tableFor(const QString &localeName)
{
    const NameParts parts = parseName(localeName);
    return tableOf(parts.language, parts.territory);
}

} // namespace qx::l10n

#include "localizations.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>
#include <vector>

namespace qx::l10n {

namespace {
std::vector<std::unique_ptr<QTranslator>> g_installed;

QString languageOf(const QLocale &locale)
{
    // QLocale already maps deprecated codes such as "in" to their
    // replacement ("id").
    return QLocale::languageToCode(locale.language());
}

bool load(QTranslator &t, const QString &table)
{
    return t.load(QStringLiteral(":/i18n/localizations_") + table + QStringLiteral(".qm"));
}
} // namespace

const QStringList &languageCodes()
{
    static const QStringList codes{
        QStringLiteral("en"), QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("es"),
        QStringLiteral("fa"), QStringLiteral("fr"), QStringLiteral("id"), QStringLiteral("ja"),
        QStringLiteral("ms"), QStringLiteral("pt"), QStringLiteral("ru"), QStringLiteral("th"),
        QStringLiteral("tl"), QStringLiteral("uk"), QStringLiteral("vi"), QStringLiteral("zh")};
    return codes;
}

QList<QLocale> screenLocales()
{
    QList<QLocale> out;
    for (const QString &code : languageCodes())
        out << QLocale(code);
    return out;
}

QList<QLocale> supportedLocales()
{
    QList<QLocale> out = screenLocales();
    out << QLocale(QLocale::Chinese, QLocale::China);
    return out;
}

bool isSupported(const QLocale &locale)
{
    return languageCodes().contains(languageOf(locale));
}

QString tableFor(const QLocale &locale)
{
    const QString language = languageOf(locale);
    if (!languageCodes().contains(language))
        return {};
    if (language == QLatin1String("zh") && locale.territory() == QLocale::China)
        return QStringLiteral("zh_CN");
    return language;
}

bool install(const QLocale &locale)
{
    for (auto &t : g_installed)
        QCoreApplication::removeTranslator(t.get());
    g_installed.clear();

    QString table = tableFor(locale);
    if (table.isEmpty())
        table = QStringLiteral("en");
    // Later translators are asked first: English is the last resort.
    QStringList chain{QStringLiteral("en")};
    if (table == QLatin1String("zh_CN"))
        chain << QStringLiteral("zh");
    if (!chain.contains(table))
        chain << table;
    bool ok = true;
    for (const QString &name : chain) {
        auto t = std::make_unique<QTranslator>();
        if (!load(*t, name)) {
            ok = false;
            continue;
        }
        QCoreApplication::installTranslator(t.get());
        g_installed.push_back(std::move(t));
    }
    return ok;
}

QString text(const char *key)
{
    return qtTrId(key);
}

} // namespace qx::l10n

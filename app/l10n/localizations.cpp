// Installing the text tables and reading texts from them.
#include "localizations.h"

#include "logger/logger.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

namespace qx::l10n {

namespace {

constexpr auto kResourcePrefix = ":/i18n/localizations_";
constexpr auto kFallbackTable = "en";
constexpr auto kChineseTable = "zh";
constexpr auto kSimplifiedChineseTable = "zh_CN";

// Owned by the application object, so they go with it.
QList<QPointer<QTranslator>> g_installed;
// Empty whenever the last installTable() that found an application object failed, even if some of
// its tables did load.
QString g_installedTable;

void uninstallAll()
{
    // The QPointer entries turn null when the application object has already deleted its
    // translators, so those are skipped rather than deleted twice.
    for (const QPointer<QTranslator> &t : std::as_const(g_installed)) {
        if (t) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
    g_installed.clear();
    g_installedTable.clear();
}

// The tables to install, bottom first: Qt asks the last installed first.
QStringList chainFor(const QString &table)
{
    // "zh_CN" gives en, zh, zh_CN and "de" gives en, de. For "en" the contains() check below keeps
    // the list at one entry, so no table is installed twice.
    QStringList chain{QLatin1String(kFallbackTable)};
    if (table == QLatin1String(kSimplifiedChineseTable))
        chain << QLatin1String(kChineseTable);
    if (!chain.contains(table))
        chain << table;
    return chain;
}

bool installTable(const QString &table)
{
    // Returns before uninstallAll(), so a call without an application object leaves the recorded
    // state as it was.
    auto *app = QCoreApplication::instance();
    if (!app)
        return false;
    uninstallAll();
    bool ok = true;
    for (const QString &name : chainFor(table)) {
        auto *t = new QTranslator(app);
        const QString path = QLatin1String(kResourcePrefix) + name + QStringLiteral(".qm");
        // A table that fails is dropped and the loop goes on, so texts still come from the tables
        // that did load, though the call as a whole reports false.
        if (!t->load(path) || !QCoreApplication::installTranslator(t)) {
            logger().warning(QStringLiteral("l10n: cannot load text table ") + path);
            delete t;
            ok = false;
            continue;
        }
        g_installed << t;
    }
    if (ok)
        g_installedTable = table;
    return ok;
}

// Narrower than QChar::isDigit(), which also accepts the digits of other scripts; those stay
// ordinary text after a '%'.
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QString tableOrFallback(const QString &table) { return table.isEmpty() ? QString::fromLatin1(kFallbackTable) : table; }

} // namespace

bool install(const QLocale &locale) { return installTable(tableOrFallback(tableFor(locale))); }

bool install(const QString &localeName) { return installTable(tableOrFallback(tableFor(localeName))); }

QString installedTable() { return g_installedTable; }

QString text(const char *key) { return qtTrId(key); }

QString message(const char *key, const QStringList &args) { return fillPlaceholders(qtTrId(key), args); }

QString fillPlaceholders(const QString &text, const QStringList &args)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A '%' at the very end, or before anything but a digit, is plain text, as in "50% off".
        if (c != u'%' || i + 1 >= text.size() || !isAsciiDigit(text.at(i + 1))) {
            out += c;
            continue;
        }
        // %1 ... %99, as QString::arg() numbers them.
        qsizetype end = i + 1;
        int number = 0;
        // Takes two digits at most: "%123" is read as number 12 followed by a literal "3". "%10"
        // is always number 10, not %1 followed by "0", even when there is only one argument.
        while (end < text.size() && end < i + 3 && isAsciiDigit(text.at(end))) {
            number = number * 10 + text.at(end).digitValue();
            ++end;
        }
        if (number >= 1 && number <= args.size()) {
            out += args.at(number - 1);
            // The loop's ++i then lands on the first character after the placeholder: for "%12" at
            // 0, end is 3 and i becomes 2.
            i = end - 1;
        } else {
            // Copies the '%' alone; its digits follow as ordinary characters in the next rounds.
            // "%0" and numbers beyond the arguments come out unchanged this way.
            out += c;
        }
    }
    return out;
}

} // namespace qx::l10n

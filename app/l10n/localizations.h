#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// The text tables of the screens. Each table is compiled from
// gen_l10n/localizations_<table>.ts into ":/i18n/localizations_<table>.qm";
// QML reads a text with qsTrId("key"), C++ with text("key") or, for the
// texts that take arguments, message("key", {...}).
namespace qx::l10n {

// Language codes with a table, in the order of the supported-locale list.
const QStringList &languageCodes();
// Names of all seventeen tables: the sixteen languages, then "zh_CN".
QStringList tableNames();
// The seventeen locales with a table: the sixteen languages and zh_CN. The
// zh entry is Chinese in Taiwan (traditional script), since QLocale resolves
// a bare "zh" to China.
QList<QLocale> supportedLocales();
// The list handed to the screens: supportedLocales() without zh_CN.
QList<QLocale> screenLocales();

// The language code a table is looked up by: deprecated codes replaced
// (in -> id, iw -> he), and Filipino, which Qt merges with Tagalog, as "tl".
QString languageCode(const QLocale &locale);

// True when the language, after replacing deprecated codes, has a table.
bool isSupported(const QLocale &locale);
// The same for a locale name such as "in_ID", "zh-Hant-TW" or "de_DE.UTF-8".
bool isSupported(const QString &localeName);

// The table a locale reads: "en" ... "zh", or "zh_CN" for Chinese in China.
// Empty for an unsupported locale. A QLocale always carries a territory
// (QLocale("zh") is zh_CN); the name form keeps a bare "zh" apart.
QString tableFor(const QLocale &locale);
QString tableFor(const QString &localeName);

// Installs the tables for `locale` on the application: English underneath
// as the last resort, zh under zh_CN, the locale's own table on top. An
// unsupported locale gets English. Replaces what an earlier call installed.
// Returns false when a table could not be loaded or there is no application
// object yet.
bool install(const QLocale &locale);
bool install(const QString &localeName);
// The table that the last successful install() put on top; empty before.
QString installedTable();

// The text of `key` in the installed tables (the key itself when no table
// knows it).
QString text(const char *key);
// A text with arguments: %1, %2 ... are replaced by args[0], args[1] ... in
// one pass, so an argument that itself contains "%2" stays as it is.
// Placeholders without an argument are left in place.
QString message(const char *key, const QStringList &args);
// The substitution of message() on a given text.
QString fillPlaceholders(const QString &text, const QStringList &args);

} // namespace qx::l10n

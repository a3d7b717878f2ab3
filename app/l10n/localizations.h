#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace qx::l10n {

// Language codes with a table, in the order of the supported-locale list.
const QStringList &languageCodes();
// The seventeen locales with a table: the sixteen languages and zh_CN.
QList<QLocale> supportedLocales();
// The list handed to the screens: supportedLocales() without zh_CN.
QList<QLocale> screenLocales();

// True when the language, after replacing deprecated codes (in -> id), has a table.
bool isSupported(const QLocale &locale);
// The table a locale reads: "en" ... "zh", or "zh_CN" for Chinese in China.
// Empty for an unsupported locale.
QString tableFor(const QLocale &locale);

// Installs the tables for `locale` (falling back to English, and zh_CN to
// zh, key by key). Replaces what an earlier call installed.
bool install(const QLocale &locale);

// The text of `key` in the installed tables.
QString text(const char *key);

} // namespace qx::l10n

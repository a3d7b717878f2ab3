#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

namespace qx {

// "en-US,en;q=0.7" for the locale name en_US.
QString acceptLanguage(const QString &localeName);

// package "-" version "." buildnumber " " platform "-" platformversion " "
// runtime version " " network type; an absent device value reads null.
QString userAgent(const QJsonObject &deviceInfo, const QString &platformName, const QString &runtimeVersion,
                  const QString &networkType);

// The first word of the running Qt's version text.
QString runtimeVersion();

// The headers every service client sends. Headers whose value is absent
// (before the first device registration) are left out.
QList<QPair<QByteArray, QByteArray>> commonHeaders(const QJsonObject &deviceInfo);

// Paths that are sent without a token check and without a bearer header.
bool isExemptPath(const QString &path);

} // namespace qx

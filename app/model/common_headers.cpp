/*
 * Builds the headers of service requests from a JSON device record, the platform, the system
 * locale and the network type in globals(). deviceValue() turns each device field into text or
 * nothing; commonHeaders() then leaves out an app header without a value, whereas userAgent()
 * writes null in its place. The list is built anew at each call, so a changed network type shows
 * in the next one. isExemptPath() stands apart and judges a path by its beginning.
 */
#include "common_headers.h"

#include "app_globals.h"
#include "platform/seams.h"

#include <QLocale>

namespace qx {

namespace {
// Prefixes, not whole paths: /user/sign covers /user/signin/, /user/signup/ and /user/signuppre/,
// and /user/passwordreset covers /user/passwordresetpre/ as well. A new path that begins like one
// of these is exempt too.
constexpr const char *kExemptPrefixes[] = {"/token/", "/user/from", "/user/sign", "/user/passwordreset"};

// A device value as text; absent (missing or null) gives nothing.
std::optional<QString> deviceValue(const QJsonObject &deviceInfo, const char *key)
{
    const QJsonValue v = deviceInfo.value(QLatin1String(key));
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble());
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

// Header values never carry line breaks or other control characters.
QByteArray headerValue(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    // Dropping carriage return and line feed keeps a value from starting a header line of its own:
    // "a", CR, LF, "b" becomes "ab".
    for (const QChar c : text)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            clean.append(c);
    return clean.toUtf8();
}
} // namespace

QString acceptLanguage(const QString &localeName)
{
    QString dashed = localeName;
    dashed.replace(QLatin1Char('_'), QLatin1Char('-'));
    // The language is cut from the original name, which still has its underscore. A name without
    // one is used whole in both places: de gives de,de;q=0.7.
    return dashed + QLatin1Char(',') + localeName.section(QLatin1Char('_'), 0, 0) + QStringLiteral(";q=0.7");
}

QString userAgent(const QJsonObject &deviceInfo, const QString &platformName, const QString &runtimeVersion,
                  const QString &networkType)
{
    const auto part = [&deviceInfo](const char *key) {
        return deviceValue(deviceInfo, key).value_or(QStringLiteral("null"));
    };
    return part("package") + QLatin1Char('-') + part("version") + QLatin1Char('.') + part("buildnumber")
           + QLatin1Char(' ') + platformName + QLatin1Char('-') + part("platformversion") + QLatin1Char(' ')
           + runtimeVersion + QLatin1Char(' ') + networkType;
}

QString runtimeVersion() { return QString::fromLatin1(qVersion()).section(QLatin1Char(' '), 0, 0); }

QList<QPair<QByteArray, QByteArray>> commonHeaders(const QJsonObject &deviceInfo)
{
    const QString platform = platformName(seams::platform());
    QList<QPair<QByteArray, QByteArray>> headers;
    headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
    headers.append({QByteArray("Accept-Language"), headerValue(acceptLanguage(QLocale::system().name()))});
    // A missing id omits the header, but an empty string counts as a value and is sent.
    if (const auto id = deviceValue(deviceInfo, "package"))
        headers.append({QByteArray("X-App-Id"), headerValue(*id)});
    if (const auto version = deviceValue(deviceInfo, "version"))
        headers.append({QByteArray("X-App-Version"), headerValue(*version)});
    headers.append({QByteArray("X-App-Platform"), headerValue(platform)});
    headers.append({QByteArray("User-Agent"),
                    headerValue(userAgent(deviceInfo, platform, runtimeVersion(), globals().currentNetworkType))});
    return headers;
}

bool isExemptPath(const QString &path)
{
    for (const char *prefix : kExemptPrefixes)
        if (path.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

} // namespace qx

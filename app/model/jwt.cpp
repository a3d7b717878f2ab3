#include "jwt.h"

#include "platform/json_number.h"

#include <QByteArray>
#include <QJsonDocument>

#include <algorithm>

namespace qx {

namespace {
constexpr qint64 kSecondsPerHour = 3600;
// Expiry times are held within the years 1 to 9999, which QDateTime shows.
constexpr qint64 kEarliestExpirySecs = -62135596800; // 0001-01-01T00:00:00Z
constexpr qint64 kLatestExpirySecs = 253402300799;   // 9999-12-31T23:59:59Z
} // namespace

std::optional<QJsonObject> jwtPayload(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    QByteArray middle = parts.at(1).toLatin1();
    while (middle.size() % 4 != 0)
        middle.append('=');
    const auto decoded =
        QByteArray::fromBase64Encoding(middle, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(*decoded);
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

std::optional<QDateTime> jwtExpiry(const QString &token)
{
    const auto payload = jwtPayload(token);
    if (!payload)
        return std::nullopt;
    const auto exp = jsonInteger(payload->value(QStringLiteral("exp")));
    if (!exp)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(std::clamp(*exp, kEarliestExpirySecs, kLatestExpirySecs), Qt::UTC);
}

bool jwtExpired(const QString &token, const QDateTime &now)
{
    const auto expiry = jwtExpiry(token);
    return expiry && now > *expiry;
}

qint64 wholeHoursBetween(const QDateTime &from, const QDateTime &to) { return from.secsTo(to) / kSecondsPerHour; }

} // namespace qx

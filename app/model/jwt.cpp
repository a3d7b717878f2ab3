/*
 * Decodes the payload of a token and judges its expiry. Expiry builds on the payload and the
 * expired test on the expiry, so a text that cannot be decoded ends as a token without an expiry
 * and counts as not expired.
 */
#include "jwt.h"

#include <QByteArray>
#include <QJsonDocument>

#include <algorithm>

namespace qx {

namespace {
constexpr qint64 kSecondsPerHour = 3600;
constexpr double kMaxExpirySeconds = 9e12;
} // namespace

std::optional<QJsonObject> jwtPayload(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    QByteArray middle = parts.at(1).toLatin1();
    // Token parts come without padding: 6 characters get two "=". A length such as 5 would get
    // three, which the strict decoder refuses.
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
    const QJsonValue exp = payload->value(QStringLiteral("exp"));
    // An "exp" written as text counts as no expiry.
    if (!exp.isDouble())
        return std::nullopt;
    // Beyond about 285,000 years either way the instant is only "very early"
    // or "very late"; clamped so that it converts.
    const double seconds = std::clamp(exp.toDouble(), -kMaxExpirySeconds, kMaxExpirySeconds);
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC);
}

bool jwtExpired(const QString &token, const QDateTime &now)
{
    const auto expiry = jwtExpiry(token);
    // At the exact instant of expiry the token still counts as valid.
    return expiry && now > *expiry;
}

qint64 wholeHoursBetween(const QDateTime &from, const QDateTime &to) { return from.secsTo(to) / kSecondsPerHour; }

} // namespace qx

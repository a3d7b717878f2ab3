#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qx {

// The payload of a JSON Web Token, read without checking its signature:
// the middle of three Base64url parts. Empty when the text is no token.
std::optional<QJsonObject> jwtPayload(const QString &token);

// The "exp" of the payload as an instant; none when the token has no
// readable expiry.
std::optional<QDateTime> jwtExpiry(const QString &token);

// Expired when `now` is after the expiry; a token without one never expires.
bool jwtExpired(const QString &token, const QDateTime &now);

// Whole hours from `from` to `to`, truncated toward zero.
qint64 wholeHoursBetween(const QDateTime &from, const QDateTime &to);

} // namespace qx

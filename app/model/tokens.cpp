// The access token: checked before each non-exempt request, refreshed with
// the refresh token when it has expired, dropped when that is refused.
#include "service_clients.h"

#include "data_model.h"
#include "jwt.h"
#include "logger/logger.h"
#include "platform/seams.h"

#include <QCoroTimer>
#include <QPointer>

#include <chrono>

namespace qx {

namespace {
constexpr auto kRefreshPath = "/token/refresh/";

// A stored token: a non-empty text, or nothing.
std::optional<QString> storedToken(const QJsonObject &pair, const char *key)
{
    const QJsonValue v = pair.value(QLatin1String(key));
    if (v.isString() && !v.toString().isEmpty())
        return v.toString();
    return std::nullopt;
}

QString localText(const QDateTime &t) { return t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }
} // namespace

QCoro::Task<bool> ServiceClients::ensureAuth()
{
    const QPointer<ServiceClients> self(this);
    const QJsonObject pair = m_tokens;
    const auto access = storedToken(pair, "access_token");
    if (!access)
        co_return false;

    const QDateTime now = seams::now();
    const auto expiry = jwtExpiry(*access);
    if (!expiry) {
        // Not something the service issues; the token is used as it is.
        logger().debug(QStringLiteral("access_token has no expiry"));
        co_return true;
    }
    if (now <= *expiry) {
        logger().debug(QStringLiteral("access_token will expire ") + QString::number(wholeHoursBetween(now, *expiry))
                       + QStringLiteral(" hour later"));
        co_return true;
    }

    logger().debug(QStringLiteral("access_token expired at ") + localText(*expiry) + QStringLiteral(", ")
                   + QString::number(wholeHoursBetween(*expiry, now)) + QStringLiteral(" hour ago"));
    const auto refresh = storedToken(pair, "refresh_token");
    if (refresh && !jwtExpired(*refresh, now)) {
        if (co_await update_accessToken())
            co_return true;
        if (!self)
            co_return false;
        co_await QCoro::sleepFor(std::chrono::milliseconds(kTokenRetryDelayMs));
        if (!self)
            co_return false;
        co_return co_await update_accessToken();
    }
    if (refresh) {
        const QDateTime refreshExpiry = *jwtExpiry(*refresh);
        logger().debug(QStringLiteral("refresh_token expired at ") + localText(refreshExpiry) + QStringLiteral(", ")
                       + QString::number(wholeHoursBetween(refreshExpiry, now)) + QStringLiteral(" hour ago"));
    }
    m_model.do_logout();
    co_return false;
}

QCoro::Task<bool> ServiceClients::update_accessToken()
{
    const QPointer<ServiceClients> self(this);
    // After a refusal the pair is empty and the member goes out as null.
    const QJsonValue refresh = m_tokens.value(QStringLiteral("refresh_token"));
    const QJsonObject body{{QStringLiteral("refresh"), refresh.isUndefined() ? QJsonValue(QJsonValue::Null) : refresh}};
    // Transport failures are not caught here: they fail the caller.
    const HttpResponse r = co_await getDio().post(QLatin1String(kRefreshPath), body);
    logger().trace(r.logEntry());
    if (!self)
        co_return false;

    if (r.isSuccess()) {
        const QJsonValue access = r.isObject() ? r.data.toObject().value(QStringLiteral("access")) : QJsonValue();
        if (!access.isString() || access.toString().isEmpty()) {
            // An answer without a new token must not wipe the one we have.
            logger().warning(
                QVariantList{QStringLiteral("token refresh answer has no access token"), r.path, r.statusCode});
            co_return true;
        }
        QJsonObject pair = m_tokens;
        pair.insert(QStringLiteral("access_token"), access);
        setTokens(pair);
        co_return true;
    }
    if (r.statusCode == 401) {
        logger().info(QStringLiteral("refresh_token is not valid: ") + QString::number(r.statusCode));
        setTokens({});
        co_return false;
    }
    logger().error(QStringLiteral("server response failed: ") + QString::number(r.statusCode));
    co_return true;
}

} // namespace qx

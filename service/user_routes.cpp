// The user record, device registration and the token refresh.
#include "account_rules.h"
#include "api.h"

namespace qx::service {

namespace {
using M = QHttpServerRequest::Method;
constexpr int kMaxDeviceIdLength = 128;

Reply userRecord(Context &ctx, ApiCall &call)
{
    const QString deviceid = call.queryValue(QStringLiteral("deviceid")).trimmed();
    if (!deviceid.isEmpty() && deviceid != QLatin1String("null") && deviceid.size() <= kMaxDeviceIdLength)
        ctx.store.bindDevice(deviceid, call.user->id);
    return Reply::json(200, ctx.userRecord(*call.user, deviceid));
}

// Registers the device record. A signed-in caller binds the device to its
// account and gets its user record back; without a valid bearer the device is
// only recorded: a device id is no credential, so it never opens an account.
Reply registerDevice(Context &ctx, ApiCall &call)
{
    const QString deviceid = call.bodyText(QStringLiteral("deviceid"));
    if (auto r = rules::required(deviceid, QStringLiteral("deviceid")))
        return *r;
    if (deviceid.size() > kMaxDeviceIdLength)
        return Reply::fieldError(
            QStringLiteral("deviceid"),
            QStringLiteral("Ensure this field has no more than %1 characters.").arg(kMaxDeviceIdLength));
    ctx.store.saveDevice(deviceid, call.body);
    if (call.user) {
        ctx.store.bindDevice(deviceid, call.user->id);
        return Reply::json(200, ctx.userRecord(*call.user, deviceid));
    }
    return Reply::json(200, {{QStringLiteral("deviceid"), deviceid}, {QStringLiteral("registered"), true}});
}

Reply refreshToken(Context &ctx, ApiCall &call)
{
    const QJsonValue refresh = call.body.value(QStringLiteral("refresh"));
    if (!refresh.isString() || refresh.toString().isEmpty())
        return Reply::json(401, {{QStringLiteral("detail"), QStringLiteral("Token is invalid or expired")},
                                 {QStringLiteral("code"), QStringLiteral("token_not_valid")}});
    const std::optional<User> user = ctx.tokenUser(refresh.toString(), QStringLiteral("refresh"));
    if (!user)
        return Reply::json(401, {{QStringLiteral("detail"), QStringLiteral("Token is invalid or expired")},
                                 {QStringLiteral("code"), QStringLiteral("token_not_valid")}});
    return Reply::json(200, {{QStringLiteral("access"), ctx.accessToken(*user, call.expiredTokens)}});
}
} // namespace

void addUserRoutes(QList<Route> &routes)
{
    routes += {
        {M::Get, QStringLiteral("/user/"), false, false, true, Auth::Required, userRecord},
        {M::Post, QStringLiteral("/device/"), false, true, true, Auth::Optional, registerDevice},
        {M::Post, QStringLiteral("/token/refresh/"), false, true, true, Auth::None, refreshToken},
    };
}

} // namespace qx::service

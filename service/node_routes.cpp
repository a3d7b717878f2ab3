// The node groups and the public-address lookup.
#include "api.h"

namespace qx::service {

namespace {
using M = QHttpServerRequest::Method;

// The nodes of every group; the account decides through its allow_groups
// which of them it may use, so signed-out devices see the list too.
Reply nodeGroups(Context &ctx, ApiCall &)
{
    const QJsonArray groups = ctx.store.nodeGroups();
    return Reply::json(200, {{QStringLiteral("count"), groups.size()},
                             {QStringLiteral("next"), QJsonValue()},
                             {QStringLiteral("previous"), QJsonValue()},
                             {QStringLiteral("results"), groups}});
}

// The service listens on loopback only, so every caller is local: it is
// placed at the service's own stand-in location.
Reply geoIp(Context &, ApiCall &call)
{
    QHostAddress address = call.remote;
    bool mapped = false;
    const QHostAddress v4(address.toIPv4Address(&mapped));
    if (mapped)
        address = v4;
    return Reply::json(200, {{QStringLiteral("ip"), address.toString()},
                             {QStringLiteral("country"), QStringLiteral("Switzerland")},
                             {QStringLiteral("subdivisions"), QStringLiteral("Zurich")},
                             {QStringLiteral("city"), QStringLiteral("Zürich")},
                             {QStringLiteral("countrycode"), QStringLiteral("CH")}});
}
} // namespace

void addNodeRoutes(QList<Route> &routes)
{
    routes += {
        {M::Get, QStringLiteral("/nodegroup/"), false, false, true, Auth::Optional, nodeGroups},
        {M::Get, QStringLiteral("/geoip2/"), false, false, true, Auth::Optional, geoIp},
    };
}

} // namespace qx::service

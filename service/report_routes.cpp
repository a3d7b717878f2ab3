// Usage reports: every path that begins with /log, kept in the database.
#include "api.h"

#include <QJsonDocument>

namespace qx::service {

namespace {
using M = QHttpServerRequest::Method;

// Any method but POST is stored as GET, which is exact for the two routes below. An empty body is
// stored as empty text instead of "{}".
Reply report(Context &ctx, ApiCall &call)
{
    ctx.store.addReport(
        QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs),
        call.method == M::Post ? QStringLiteral("POST") : QStringLiteral("GET"), call.pathWithQuery,
        call.body.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(call.body).toJson(QJsonDocument::Compact)));
    return Reply::json(200, {{QStringLiteral("detail"), QStringLiteral("ok")}});
}
} // namespace

void addReportRoutes(QList<Route> &routes)
{
    // Both methods share one handler and need no login, so a client can report before it has an
    // account.
    routes += {
        {M::Get, QStringLiteral("/log"), true, false, false, Auth::None, report},
        {M::Post, QStringLiteral("/log"), true, false, false, Auth::None, report},
    };
}

} // namespace qx::service

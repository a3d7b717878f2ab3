#pragma once

#include "context.h"
#include "http_front.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QJsonObject>
#include <QList>
#include <QUrlQuery>

#include <functional>
#include <optional>

namespace qx::service {

constexpr qint64 kMaxBodyBytes = 64 * 1024;

// One API call as the routes see it.
struct ApiCall {
    QHttpServerRequest::Method method = QHttpServerRequest::Method::Unknown;
    QString path;          // below /api, without the query
    QString pathWithQuery; // below /api, query included, as received
    QUrlQuery query;
    QJsonObject body;           // opened
    std::optional<User> user;   // the bearer's account
    bool expiredTokens = false; // tokens issued now are already expired (fault)
    QHostAddress remote;

    QString queryValue(const QString &key) const { return query.queryItemValue(key, QUrl::FullyDecoded); }
    QString bodyText(const QString &key) const { return body.value(key).toString().trimmed(); }
};

enum class Auth { None, Optional, Required };

struct Route {
    QHttpServerRequest::Method method;
    QString path;
    bool prefix = false;        // path is a prefix
    bool sealedRequest = false; // the body must come in the envelope
    bool sealedAnswer = false;  // success answers go out in the envelope
    Auth auth = Auth::None;
    std::function<Reply(Context &, ApiCall &)> handler;
};

// The routes of each concern.
void addAccountRoutes(QList<Route> &routes);
void addUserRoutes(QList<Route> &routes);
void addNodeRoutes(QList<Route> &routes);
void addReportRoutes(QList<Route> &routes);

// The HTTPS API: the route table, the envelope in both directions, bearer
// tokens, the request log and the injected faults.
class Api {
public:
    explicit Api(Context &context);
    Outcome handle(const QHttpServerRequest &request);

private:
    const Route *find(const QString &path, QHttpServerRequest::Method method, bool *pathKnown) const;
    Reply run(const Route &route, const QHttpServerRequest &request, ApiCall &call, const std::optional<Fault> &fault,
              int handle);
    Reply tampered(const Reply &reply) const;

    Context &m_context;
    QList<Route> m_routes;
};

} // namespace qx::service

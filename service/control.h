#pragma once

#include "context.h"
#include "http_front.h"

#include <QHttpServerRequest>

namespace qx::service {

// The plain-HTTP control interface for tests and demos (loopback only, every
// request carries X-Control-Token): the request log, the outbox, accounts and
// traffic, identity tokens of the test identity source, injected faults and
// a reset.
class Control {
public:
    static constexpr qint64 kMaxBody = 1024 * 1024;

    Control(Context &context, QByteArray token)
        : m_context(context)
        , m_token(std::move(token))
    {
    }
    Outcome handle(const QHttpServerRequest &request);

private:
    Reply route(QHttpServerRequest::Method method, const QString &path, const QJsonObject &body);
    Reply putAccount(const QJsonObject &body);
    Reply putTraffic(const QString &email, const QJsonObject &body);
    Reply issueIdentity(const QString &source, const QJsonObject &body);

    Context &m_context;
    QByteArray m_token;
};

} // namespace qx::service

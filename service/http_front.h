#pragma once

#include "connection_guard.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHttpServerRequest>
#include <QJsonObject>

#include <functional>

namespace qx::service {

// One answer: status, body and its type.
struct Reply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    // The JSON object of the body, kept so that it can still be sealed.
    QJsonObject object;
    bool isObject = false;

    static Reply json(int status, const QJsonObject &object);
    static Reply text(int status, const QByteArray &text);
    // 400 with the field errors {"<field>": ["<message>"]}.
    static Reply fieldError(const QString &field, const QString &message);
    // {"detail": "<message>"}.
    static Reply detail(int status, const QString &message);
};

// What the front does with a request: the answer, after a pause, or a
// connection closed without one.
struct Outcome {
    Reply reply;
    int delayMs = 0;
    bool drop = false;
};

// The bytes of a whole answer; without the body for HEAD, and telling the
// client that the connection closes after it when `close`.
QByteArray httpResponse(const Reply &reply, bool head, bool close);

// An HTTP(S) listener that hands every request to one function and writes
// its outcome, now or later.
class HttpFront : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Handler = std::function<Outcome(const QHttpServerRequest &)>;
    explicit HttpFront(Handler handler, QObject *parent = nullptr);

    static QByteArray reasonPhrase(int status);

    // Listens on `address` behind a GuardedServer; TLS when `tls` is given.
    // Returns the port, 0 on failure.
    quint16 listenGuarded(const QHostAddress &address, quint16 port, const ConnectionLimits &limits,
                          const std::optional<QSslConfiguration> &tls = std::nullopt);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    Handler m_handler;
};

} // namespace qx::service

/*
 * Builds replies, turns them into HTTP/1.1 bytes and writes them to the socket directly.
 * listenGuarded opens a listener and binds it to the front; from then on handleRequest passes a
 * request to the handler and carries out the Outcome it returns, at once or from a timer. Requests
 * that end in missingHandler get a plain 404 instead.
 */
#include "http_front.h"

#include "service_log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <exception>

namespace qx::service {

// Stores the object and its compact text side by side. Code that changes one of them later must
// renew the other, or the two will disagree.
Reply Reply::json(int status, const QJsonObject &object)
{
    Reply r;
    r.status = status;
    r.object = object;
    r.isObject = true;
    r.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return r;
}

// isObject stays false here, which tells a text reply from one with a JSON object.
Reply Reply::text(int status, const QByteArray &text)
{
    Reply r;
    r.status = status;
    r.body = text;
    r.contentType = "text/plain; charset=utf-8";
    return r;
}

Reply Reply::fieldError(const QString &field, const QString &message)
{
    return json(400, QJsonObject{{field, QJsonArray{message}}});
}

Reply Reply::detail(int status, const QString &message)
{
    return json(status, QJsonObject{{QStringLiteral("detail"), message}});
}

// A status that is not listed, such as 418, still gets a phrase, so the status line keeps its
// usual form.
QByteArray HttpFront::reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 426: return "Upgrade Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

HttpFront::HttpFront(Handler handler, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_handler(std::move(handler))
{
}

// Content-Length is the size of the full body for HEAD too, where the body itself is left out.
// `close` adds just the header; closing the socket is left to the caller.
QByteArray httpResponse(const Reply &reply, bool head, bool close)
{
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + HttpFront::reasonPhrase(reply.status) + "\r\n";
    out += "Content-Type: " + reply.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    if (close)
        out += "Connection: close\r\n";
    out += "Cache-Control: no-store\r\n\r\n";
    if (!head)
        out += reply.body;
    return out;
}

// Passing port 0 lets the system choose, so the port returned is read from the server and can
// differ from the one asked for.
quint16 HttpFront::listenGuarded(const QHostAddress &address, quint16 port, const ConnectionLimits &limits,
                                 const std::optional<QSslConfiguration> &tls)
{
    // The front is the parent and deletes the server at the end of its own life; a server that
    // fails to listen is deleted at once.
    auto *server = new GuardedServer(limits, tls, this);
    if (!server->listen(address, port)) {
        serviceLog(QStringLiteral("cannot listen: %1").arg(server->errorString()));
        delete server;
        return 0;
    }
    // bind() expects a server that is already listening, so it comes after listen().
    bind(server);
    return server->serverPort();
}

namespace {
void writeReply(QTcpSocket *socket, const Reply &reply, bool head) { socket->write(httpResponse(reply, head, false)); }
} // namespace

bool HttpFront::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    Outcome outcome;
    try {
        // An exception must not travel up into Qt's event handling, so a std::exception ends here
        // as a logged 500 without delay.
        outcome = m_handler(request);
    } catch (const std::exception &e) {
        serviceLog(QStringLiteral("request failed: %1").arg(QString::fromLocal8Bit(e.what())));
        outcome = Outcome{Reply::detail(500, QStringLiteral("Server Error")), 0, false};
    }
    // Read now and captured by value, because `request` may no longer exist when a delayed answer
    // is written.
    const bool head = request.method() == QHttpServerRequest::Method::Head;
    // The client can hang up during the pause; the guard turns null when the socket is deleted.
    QPointer<QTcpSocket> guard(socket);
    auto finish = [guard, outcome, head] {
        if (!guard)
            return;
        if (outcome.drop)
            guard->abort();
        else
            writeReply(guard, outcome.reply, head);
    };
    // The socket is also the timer's context, so its deletion cancels the call. A drop goes
    // through the timer even with no delay, so that abort() runs from the event loop and not
    // inside this request's handling.
    if (outcome.delayMs > 0 || outcome.drop)
        QTimer::singleShot(outcome.delayMs, socket, finish);
    else
        finish();
    // True tells Qt that the request is taken, even when the answer is still to come; false would
    // lead to missingHandler.
    return true;
}

void HttpFront::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    writeReply(socket, Reply::detail(404, QStringLiteral("Not found.")), false);
}

} // namespace qx::service

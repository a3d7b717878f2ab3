// The transport under both service clients: one request on a shared
// network access manager, with the connect and receive time-outs, the
// deadline of the whole request that grows with what has arrived, redirects
// kept within the origin, and the rule that every answer carrying a status
// is an answer.
#include "http_transport.h"

#include "http_tls.h"

#include "logger/redaction.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace qx {

namespace {
int g_inFlight = 0;
bool g_ending = false; // the event loop has ended: no request starts any more

// One access manager per set of trusted CAs: a manager keeps connections
// open for reuse, and a connection verified under one set must never carry a
// request that asked for another.
QHash<QString, QPointer<QNetworkAccessManager>> &managers()
{
    static QHash<QString, QPointer<QNetworkAccessManager>> all;
    return all;
}

// Requests still running when the event loop has ended are cancelled. A
// manager's HTTP thread reports a finished TLS handshake to this thread and
// waits until it has been delivered; once the loop has ended nothing delivers
// it, and closing the connections below would wait five seconds on that
// thread before giving up. A cancelled request's reply is deleted here, which
// drops what was waiting for it and disconnects it from the HTTP thread.
// What the cancelled requests' callers would send in turn (error reports)
// does not start.
void endTransfers()
{
    g_ending = true;
    for (const auto &manager : std::as_const(managers())) {
        if (!manager)
            continue;
        const auto replies = manager->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly);
        for (QNetworkReply *reply : replies)
            if (reply->isRunning())
                reply->abort(); // the waiting request ends and hands its reply to deleteLater()
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The managers are children of the application object and would go only
// after it has unset itself; their HTTP threads would then close the cached
// TLS connections without an application, and the TLS backend's look-up
// prints "QObject::connect(QObject, Unknown): invalid nullptr parameter".
// So their connections close while the application still exists.
void closeConnections()
{
    for (const auto &manager : std::as_const(managers()))
        if (manager)
            manager->clearConnectionCache();
}

QNetworkAccessManager &accessManager(const QString &trustKey)
{
    QPointer<QNetworkAccessManager> &manager = managers()[trustKey];
    if (!manager) {
        static const bool closesAtExit = [] {
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, endTransfers);
            qAddPostRoutine(closeConnections);
            return true;
        }();
        Q_UNUSED(closesAtExit)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setProxy(QNetworkProxy::NoProxy);
        manager->setAutoDeleteReplies(false);
    }
    return *manager;
}

// What happened to a reply besides what it reports itself.
struct Watch {
    std::optional<HttpFailureKind> timedOut;
    bool pastDeadline = false;
    qint64 received = 0; // bytes of the answer so far
    bool tooLarge = false;
    std::optional<QUrl> refusedRedirect;
};

int defaultPort(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
}

// Scheme, host and port all equal: the bearer header may follow the
// request there.
bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

// Statuses turned into reply errors by the access manager are still answers.
bool errorCarriesAnswer(QNetworkReply::NetworkError e)
{
    const int code = int(e);
    return e == QNetworkReply::NoError || (code >= 201 && code <= 299)
           || e == QNetworkReply::ProtocolInvalidOperationError || (code >= 401 && code <= 499);
}

// Arms the connect timer and the deadline now and the receive timer once the
// request is on the wire; each piece of the answer restarts the receive
// timer and moves the deadline by what it brought (answerAllowanceMs, from
// the start). The timers are children of the reply and go with it. A
// redirect is followed only to the origin of `url`.
std::shared_ptr<Watch> watch(QNetworkReply *reply, const HttpTimeouts &timeouts, const QUrl &url)
{
    auto w = std::make_shared<Watch>();
    auto *connectTimer = new QTimer(reply);
    auto *receiveTimer = new QTimer(reply);
    auto *deadline = new QTimer(reply);
    connectTimer->setSingleShot(true);
    receiveTimer->setSingleShot(true);
    deadline->setSingleShot(true);
    const auto expire = [reply, w](HttpFailureKind kind) {
        if (!w->timedOut)
            w->timedOut = kind;
        // Not from inside the timer's own signal: abort() finishes the reply
        // and resumes the waiting coroutine at once.
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    QObject::connect(connectTimer, &QTimer::timeout, reply, [expire] { expire(HttpFailureKind::connectionTimeout); });
    QObject::connect(receiveTimer, &QTimer::timeout, reply, [expire] { expire(HttpFailureKind::receiveTimeout); });
    QObject::connect(deadline, &QTimer::timeout, reply, [expire, w] {
        if (!w->timedOut)
            w->pastDeadline = true;
        expire(HttpFailureKind::receiveTimeout);
    });
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, w, url](const QUrl &target) {
        const QUrl next = reply->url().resolved(target);
        if (sameOrigin(url, next)) {
            Q_EMIT reply->redirectAllowed();
            return;
        }
        if (!w->refusedRedirect)
            w->refusedRedirect = next;
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    const int receiveMs = timeouts.receiveMs;
    const auto progress = [connectTimer, receiveTimer, receiveMs] {
        connectTimer->stop();
        receiveTimer->start(receiveMs);
    };
    QObject::connect(reply, &QNetworkReply::requestSent, receiveTimer, progress);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, receiveTimer, progress);
    QObject::connect(reply, &QNetworkReply::readyRead, receiveTimer, progress);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, w, deadline, started, timeouts](qint64 received, qint64) {
                         if (received > kMaxAnswerBytes && !w->tooLarge) {
                             w->tooLarge = true;
                             QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
                         }
                         w->received = received;
                         if (w->timedOut || !deadline->isActive())
                             return;
                         const qint64 left = answerAllowanceMs(timeouts, received) - started->elapsed();
                         deadline->start(int(std::clamp<qint64>(left, 0, std::numeric_limits<int>::max())));
                     });
    QObject::connect(reply, &QNetworkReply::finished, reply, [connectTimer, receiveTimer, deadline] {
        connectTimer->stop();
        receiveTimer->stop();
        deadline->stop();
    });
    connectTimer->start(timeouts.connectMs);
    deadline->start(timeouts.totalMs);
    return w;
}

QNetworkReply *start(const HttpClient::Options &o, const HttpRequest &req, const QUrl &url)
{
    QNetworkRequest r(url);
    // Every redirect is judged in watch(): the bearer header goes wherever
    // the request is sent.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    r.setMaximumRedirectsAllowed(o.maxRedirects);
    r.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    r.setTransferTimeout(0); // the watch above keeps the time
    QString trustKey;
    r.setSslConfiguration(serviceSslConfiguration(o.caFile, &trustKey));
    for (const auto &[name, value] : o.headers)
        r.setRawHeader(name, value);
    for (const auto &[name, value] : req.headers)
        r.setRawHeader(name, value);
    auto &nam = accessManager(trustKey);
    if (req.method == "GET")
        return nam.get(r);
    if (req.method == "HEAD")
        return nam.head(r);
    if (req.body)
        return nam.sendCustomRequest(r, req.method, QJsonDocument(*req.body).toJson(QJsonDocument::Compact));
    return nam.sendCustomRequest(r, req.method);
}

} // namespace

qint64 answerAllowanceMs(const HttpTimeouts &timeouts, qint64 receivedBytes)
{
    if (timeouts.minBytesPerSecond <= 0)
        return timeouts.totalMs;
    return timeouts.totalMs + receivedBytes * 1000 / timeouts.minBytesPerSecond;
}

QCoro::Task<HttpResponse> transfer(HttpClient::Options o, HttpRequest req)
{
    const QUrl url(o.baseUrl + req.path, QUrl::StrictMode);
    if (!url.isValid() || req.path.contains(QLatin1Char('#')))
        throw HttpFailure(HttpFailureKind::unknown, QStringLiteral("invalid request URL: ") + url.errorString(),
                          req.path);
    co_await systemCasRead();
    if (g_ending)
        throw HttpFailure(HttpFailureKind::cancel, QStringLiteral("not sent: the client is ending"), req.path);
    QNetworkReply *reply = start(o, req, url);
    const auto w = watch(reply, o.timeouts, url);
    ++g_inFlight;
    struct Done {
        QNetworkReply *reply;
        ~Done()
        {
            --g_inFlight;
            reply->deleteLater();
        }
    } done{reply};

    if (!reply->isFinished())
        co_await reply;

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString shown = redactQuery(url.toDisplayString());
    if (w->pastDeadline)
        throw HttpFailure(HttpFailureKind::receiveTimeout,
                          QStringLiteral("no complete answer within %1 ms (%2 bytes arrived): %3")
                              .arg(answerAllowanceMs(o.timeouts, w->received))
                              .arg(w->received)
                              .arg(shown),
                          req.path);
    if (w->timedOut) {
        const int ms = *w->timedOut == HttpFailureKind::connectionTimeout ? o.timeouts.connectMs : o.timeouts.receiveMs;
        throw HttpFailure(*w->timedOut,
                          QStringLiteral("no %1 within %2 ms: %3")
                              .arg(*w->timedOut == HttpFailureKind::connectionTimeout ? QStringLiteral("connection")
                                                                                      : QStringLiteral("answer"))
                              .arg(ms)
                              .arg(shown),
                          req.path);
    }
    if (w->refusedRedirect)
        throw HttpFailure(HttpFailureKind::connectionError,
                          QStringLiteral("redirect to another origin not followed: ")
                              + w->refusedRedirect->toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery),
                          req.path);
    if (w->tooLarge)
        throw HttpFailure(HttpFailureKind::unknown, QStringLiteral("answer larger than %1 bytes").arg(kMaxAnswerBytes),
                          req.path);
    if (!status.isValid() || !errorCarriesAnswer(reply->error())) {
        const auto kind = reply->error() == QNetworkReply::OperationCanceledError ? HttpFailureKind::cancel
                          : reply->error() == QNetworkReply::TimeoutError         ? HttpFailureKind::receiveTimeout
                                                                                  : HttpFailureKind::connectionError;
        throw HttpFailure(kind, redactQuery(reply->errorString()), req.path);
    }
    HttpResponse response;
    response.statusCode = status.toInt();
    response.path = req.path;
    const QByteArray body = reply->readAll();
    const QByteArray contentType = reply->rawHeader("Content-Type");
    if (req.answerAsText && isJsonContainerText(contentType, body)) {
        response.isJson = true;
        response.text = body;
        response.data = QJsonValue(QJsonValue::Undefined);
    } else {
        response.data = decodeAnswerBody(contentType, body, &response.isJson);
    }
    co_return response;
}

int transfersInFlight() { return g_inFlight; }

} // namespace qx

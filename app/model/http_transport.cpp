// The transport under both service clients: one request on a shared
// network access manager, with the connect and receive time-outs and the
// rule that every answer carrying a status is an answer.
#include "http_transport.h"

#include "http_tls.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QHash>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace qx {

namespace {
int g_inFlight = 0;

// One access manager per set of trusted CAs: a manager keeps connections
// open for reuse, and a connection verified under one set must never carry a
// request that asked for another.
QNetworkAccessManager &accessManager(const QString &trustKey)
{
    static QHash<QString, QPointer<QNetworkAccessManager>> managers;
    QPointer<QNetworkAccessManager> &manager = managers[trustKey];
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setProxy(QNetworkProxy::NoProxy);
        manager->setAutoDeleteReplies(false);
    }
    return *manager;
}

// What happened to a reply besides what it reports itself.
struct Watch {
    std::optional<HttpFailureKind> timedOut;
    bool tooLarge = false;
};

// Statuses turned into reply errors by the access manager are still answers.
bool errorCarriesAnswer(QNetworkReply::NetworkError e)
{
    const int code = int(e);
    return e == QNetworkReply::NoError || (code >= 201 && code <= 299)
           || e == QNetworkReply::ProtocolInvalidOperationError || (code >= 401 && code <= 499);
}

// Arms the connect timer now and the receive timer once the request is on
// the wire; each piece of the answer restarts the receive timer. The timers
// are children of the reply and go with it.
std::shared_ptr<Watch> watch(QNetworkReply *reply, const HttpTimeouts &timeouts)
{
    auto w = std::make_shared<Watch>();
    auto *connectTimer = new QTimer(reply);
    auto *receiveTimer = new QTimer(reply);
    connectTimer->setSingleShot(true);
    receiveTimer->setSingleShot(true);
    const auto expire = [reply, w](HttpFailureKind kind) {
        if (!w->timedOut)
            w->timedOut = kind;
        // Not from inside the timer's own signal: abort() finishes the reply
        // and resumes the waiting coroutine at once.
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    QObject::connect(connectTimer, &QTimer::timeout, reply, [expire] { expire(HttpFailureKind::connectionTimeout); });
    QObject::connect(receiveTimer, &QTimer::timeout, reply, [expire] { expire(HttpFailureKind::receiveTimeout); });
    const int receiveMs = timeouts.receiveMs;
    const auto progress = [connectTimer, receiveTimer, receiveMs] {
        connectTimer->stop();
        receiveTimer->start(receiveMs);
    };
    QObject::connect(reply, &QNetworkReply::requestSent, receiveTimer, progress);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, receiveTimer, progress);
    QObject::connect(reply, &QNetworkReply::readyRead, receiveTimer, progress);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, w](qint64 received, qint64) {
        if (received > kMaxAnswerBytes && !w->tooLarge) {
            w->tooLarge = true;
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [connectTimer, receiveTimer] {
        connectTimer->stop();
        receiveTimer->stop();
    });
    connectTimer->start(timeouts.connectMs);
    return w;
}

QNetworkReply *start(const HttpClient::Options &o, const HttpRequest &req, const QUrl &url)
{
    QNetworkRequest r(url);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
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

QCoro::Task<HttpResponse> transfer(HttpClient::Options o, HttpRequest req)
{
    const QUrl url(o.baseUrl + req.path, QUrl::StrictMode);
    if (!url.isValid() || req.path.contains(QLatin1Char('#')))
        throw HttpFailure(HttpFailureKind::unknown, QStringLiteral("invalid request URL: ") + url.errorString(),
                          req.path);
    QNetworkReply *reply = start(o, req, url);
    const auto w = watch(reply, o.timeouts);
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
    if (w->timedOut) {
        const int ms = *w->timedOut == HttpFailureKind::connectionTimeout ? o.timeouts.connectMs : o.timeouts.receiveMs;
        throw HttpFailure(*w->timedOut,
                          QStringLiteral("no %1 within %2 ms: %3")
                              .arg(*w->timedOut == HttpFailureKind::connectionTimeout ? QStringLiteral("connection")
                                                                                      : QStringLiteral("answer"))
                              .arg(ms)
                              .arg(url.toDisplayString()),
                          req.path);
    }
    if (w->tooLarge)
        throw HttpFailure(HttpFailureKind::unknown, QStringLiteral("answer larger than %1 bytes").arg(kMaxAnswerBytes),
                          req.path);
    if (!status.isValid() || !errorCarriesAnswer(reply->error())) {
        const auto kind = reply->error() == QNetworkReply::OperationCanceledError ? HttpFailureKind::cancel
                          : reply->error() == QNetworkReply::TimeoutError         ? HttpFailureKind::receiveTimeout
                                                                                  : HttpFailureKind::connectionError;
        throw HttpFailure(kind, reply->errorString(), req.path);
    }
    HttpResponse response;
    response.statusCode = status.toInt();
    response.path = req.path;
    const QByteArray body = reply->readAll();
    response.data = decodeAnswerBody(reply->rawHeader("Content-Type"), body, &response.isJson);
    co_return response;
}

int transfersInFlight() { return g_inFlight; }

} // namespace qx

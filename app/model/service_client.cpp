// The two client factories of the model and the steps that getDio() adds:
// token check and bearer header, sealed request body, opened answer, and the
// handling of requests that failed without an answer.
#include "service_clients.h"

#include "common_headers.h"
#include "data_model.h"
#include "logger/logger.h"
#include "logger/redaction.h"
#include "platform/preference_store.h"
#include "platform/seams.h"
#include "service_steps.h"
#include "startup_info.h"

#include <QJsonDocument>
#include <QPointer>

#include <cstdio>

namespace qx {

namespace {
constexpr auto kFailureReportPath = "/logerror/?deviceid=";
constexpr auto kUserJWT = "userJWT";

// Runs before a request is sent, as a coroutine because ensureAuth() may wait for the network. The
// arguments are taken by value so that they live in the coroutine's frame until it ends. A throw
// here fails the request.
QCoro::Task<HttpRequest> requestStep(QPointer<ServiceClients> clients, HttpRequest req)
{
    if (!clients)
        throw std::runtime_error("the model is gone");
    // ensureAuth() refreshes the token with a post through a getDio() client, which runs this same
    // step. The refresh path therefore has to count as exempt, or an expired token would make the
    // check call itself without end.
    if (isExemptPath(req.path)) {
        logger().debug(QStringLiteral("Need Not Authorization header for login api ") + redactQuery(req.path));
    } else {
        // A failed token refresh fails this request before it is sent.
        const bool usable = co_await clients->ensureAuth();
        // The wait can span a token refresh and a retry pause, and the clients object may be
        // destroyed meanwhile. The QPointer is then null, so it is tested again before the next
        // use.
        if (!clients)
            throw std::runtime_error("the model is gone");
        if (!usable)
            logger().debug(QStringLiteral("await ensureAuth() return False"));
        // Read after the wait, because a refresh may have replaced the pair. An unusable token is
        // only logged: the request still goes out, and without a text access_token the header
        // reads "Bearer null".
        const QJsonValue token = clients->tokens().value(QStringLiteral("access_token"));
        const QString bearer = token.isString() ? token.toString() : QStringLiteral("null");
        req.headers.append({"Authorization", QByteArray("Bearer ") + bearer.toUtf8()});
    }
    if (req.body)
        req.body = clients->api_v1_encrypt(*req.body);
    co_return req;
}

HttpResponse responseStep(const QPointer<ServiceClients> &clients, HttpResponse response)
{
    if (!clients)
        return response;
    // An object still in text form is opened as text, one already decoded as a value, and other
    // answers pass unchanged. An EnvelopeError from opening leaves this step uncaught.
    if (response.isObjectText())
        response.text = clients->api_v1_decrypt_text(std::exchange(response.text, {}));
    else if (response.isObject())
        response.data = clients->api_v1_decrypt(response.data.toObject());
    return response;
}

} // namespace

QCoro::Task<> serviceErrorStep(QPointer<ServiceClients> clients, HttpFailure failure)
{
    // Printed and flushed before the clients are tested, so the line appears even when the model
    // is gone.
    std::fprintf(stdout, "Http Error: %s\n", qPrintable(failure.kindName()));
    std::fflush(stdout);
    switch (failure.kind()) {
    case HttpFailureKind::connectionTimeout:
    case HttpFailureKind::sendTimeout:
    case HttpFailureKind::receiveTimeout:
    case HttpFailureKind::connectionError:
    case HttpFailureKind::unknown: logger().error(failure.logEntry()); co_return;
    case HttpFailureKind::badResponse:
    case HttpFailureKind::cancel: break;
    }
    if (!clients)
        co_return;
    // A device id that is absent or not a text is sent as "unknown", so the report goes out
    // anyway.
    const QJsonValue id = clients->model().deviceInfo().value(QStringLiteral("deviceid"));
    const QString path = QLatin1String(kFailureReportPath)
                         + pathValue(id.isString() ? id.toString() : QStringLiteral("unknown"))
                         + QStringLiteral("&catch=") + pathValue(QString::fromUtf8(failure.what()));
    try {
        // The base client carries no steps. A failed report therefore cannot enter this error step
        // again, and no token check is started for it.
        co_await clients->getDioBase().get(path);
    } catch (...) {
        // the report is only a courtesy to the service
    }
}

ServiceClients::ServiceClients(DataModel &model, PreferenceStore &store, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_store(store)
{
    // Anything in the store that does not decode to an object gives an empty pair, the signed-out
    // state.
    const QJsonValue pair = PreferenceStore::decodeJsonText(m_store.value(QLatin1String(kUserJWT)));
    m_tokens = pair.isObject() ? pair.toObject() : QJsonObject();
}

void ServiceClients::setTokens(const QJsonObject &pair)
{
    // A refused refresh passes an empty object. It is stored as "{}", so the next start reads an
    // empty pair as well.
    m_tokens = pair;
    m_store.setValue(QLatin1String(kUserJWT), QString::fromUtf8(QJsonDocument(pair).toJson(QJsonDocument::Compact)));
}

HttpClient ServiceClients::getDioBase() const
{
    // The options are filled in when the client is built, so setTimeouts() reaches only clients
    // made after it.
    HttpClient::Options options;
    options.baseUrl = serviceBaseUrl();
    options.timeouts = m_timeouts;
    options.maxRedirects = kMaxRedirects;
    options.headers = commonHeaders(m_model.deviceInfo());
    options.caFile = seams::buildSettings().serviceCaFile();
    return HttpClient(std::move(options));
}

HttpClient ServiceClients::getDio()
{
    HttpClient client = getDioBase();
    // The steps hold a QPointer instead of `this`, so a client may outlive the ServiceClients
    // object. Its later requests then fail in requestStep(), and answers come back unopened.
    const QPointer<ServiceClients> self(this);
    // Plain lambdas that hand over to free coroutines: nothing a coroutine
    // needs lives in a closure.
    client.setSteps([self](HttpRequest r) { return requestStep(self, std::move(r)); },
                    [self](HttpResponse r) { return responseStep(self, std::move(r)); },
                    [self](HttpFailure f) { return serviceErrorStep(self, std::move(f)); });
    return client;
}

} // namespace qx

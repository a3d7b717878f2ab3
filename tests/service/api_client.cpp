/*
 * Sends one HTTPS request at a time to the service under test and blocks until it is answered,
 * fails or runs out of time. Requests pass through call(), which builds the address, adds the
 * service's CA, seals the body if asked and waits in a local event loop. The reply is then copied
 * into an Answer and, if it is a JSON object, opened with the same envelope. Failures are reported
 * in the Answer's error text, not thrown.
 */
#include "api_client.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>

namespace qx::test {

namespace {
constexpr int kTimeoutMs = 20000;
}

// Only a reference to the service is kept, so the service must outlive the client.
ApiClient::ApiClient(const ServiceProcess &service)
    : m_service(service)
    , m_envelope(Envelope::fromSettings())
{
    // A redirect is handed back as the answer with its own status, so tests can check it instead
    // of the page it leads to.
    m_nam.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

Answer ApiClient::call(const QByteArray &method, const QString &path, const std::optional<QJsonObject> &body,
                       const QString &bearer, bool seal, const std::optional<QByteArray> &raw, const QString &host)
{
    // A full address is taken as it is; otherwise the path is below /api.
    const QString hostPart = host.isEmpty() ? m_service.apiHost() : host;
    QNetworkRequest request(QUrl(
        path.startsWith(QLatin1String("https://")) ? path : QStringLiteral("https://%1/api%2").arg(hostPart, path)));
    // Works on a copy, so the added CA counts for this request and not for the whole process.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(m_service.caCertificates());
    request.setSslConfiguration(ssl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (!bearer.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
    QByteArray payload;
    // `raw` wins over `body` and is sent unsealed, which allows malformed input; with neither, the
    // payload is empty.
    if (raw)
        payload = *raw;
    else if (body)
        payload = QJsonDocument(seal ? m_envelope.seal(*body) : *body).toJson(QJsonDocument::Compact);

    QNetworkReply *reply = method == "HEAD" ? m_nam.head(request) : m_nam.sendCustomRequest(request, method, payload);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is the timer's context, so a timer left over after an early answer cannot reach a
    // loop that is gone.
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    Answer a;
    // Both the reply and the timer end the loop; this tells which of them it was.
    if (!reply->isFinished()) {
        reply->abort();
        a.error = QStringLiteral("timed out");
        delete reply;
        return a;
    }
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.raw = reply->readAll();
    a.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // Qt reports statuses such as 404 as errors too. Those are real answers, so the text is kept
    // only when no status arrived.
    if (reply->error() != QNetworkReply::NoError && a.status == 0)
        a.error = reply->errorString();
    delete reply;
    const QJsonDocument doc = QJsonDocument::fromJson(a.raw);
    if (doc.isObject()) {
        a.sealed = doc.object().contains(QStringLiteral("encryptdata"));
        // If opening fails, the status and raw body stay in the Answer, `object` stays empty and
        // the reason goes into `error`.
        try {
            const Envelope::Opened opened = m_envelope.open(doc.object());
            a.object = opened.object;
            a.macMismatch = opened.macMismatch;
        } catch (const EnvelopeError &e) {
            a.error = QString::fromLatin1(e.what());
        }
    }
    return a;
}

Answer ApiClient::signIn(const QString &email, const QString &password)
{
    // Encoding keeps an address whole in the query: a "+" is sent as %2B and is not read as a
    // space.
    return post(QStringLiteral("/user/signin/?email=") + QString::fromLatin1(QUrl::toPercentEncoding(email)),
                {{QStringLiteral("email"), email},
                 {QStringLiteral("password"), password},
                 {QStringLiteral("device_id"), QStringLiteral("test-device")}});
}

} // namespace qx::test

#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace qx {

constexpr int kConnectTimeoutMs = 8000;
// No piece of the answer for this long ends the request.
constexpr int kReceiveTimeoutMs = 15000;
// The whole request may take this long, plus a second for every
// kMinAnswerBytesPerSecond bytes of its answer that have arrived: an answer
// that keeps coming at a useful rate completes however long it takes, one
// that only keeps the connection alive a byte at a time is cut.
constexpr int kRequestDeadlineMs = 30000;
constexpr int kMinAnswerBytesPerSecond = 4096;
constexpr int kMaxRedirects = 5;
// An answer larger than this is cut off as a failed request.
constexpr qint64 kMaxAnswerBytes = 16 * 1024 * 1024;

// How long a request may wait for its connection, then for each piece of the
// answer, and in all. Production uses the defaults; tests shorten them.
struct HttpTimeouts {
    int connectMs = kConnectTimeoutMs;
    int receiveMs = kReceiveTimeoutMs;
    int totalMs = kRequestDeadlineMs;                 // before any of the answer arrived
    int minBytesPerSecond = kMinAnswerBytesPerSecond; // each adds a second to totalMs; 0: none
};

// How long a request may take in all once `receivedBytes` of its answer
// have arrived.
qint64 answerAllowanceMs(const HttpTimeouts &timeouts, qint64 receivedBytes);

// Why a request ended without an answer.
enum class HttpFailureKind {
    connectionTimeout,
    sendTimeout,
    receiveTimeout,
    badResponse,
    cancel,
    connectionError, // refused or broken connection, name look-up, TLS
    unknown,         // anything raised inside the request or response step
};

QString httpFailureKindName(HttpFailureKind kind);

// A request that got no answer. Callers catch it, log {label, message} and
// keep their stored state.
class HttpFailure : public std::runtime_error {
public:
    HttpFailure(HttpFailureKind kind, const QString &message, const QString &path = {});
    HttpFailureKind kind() const { return m_kind; }
    QString kindName() const { return httpFailureKindName(m_kind); }
    QString message() const { return m_message; }
    QString path() const { return m_path; }
    // The two-element list the logs carry: the kind, prefixed with `context`
    // when given, and the message.
    QVariantList logEntry(const QString &context = {}) const;

private:
    HttpFailureKind m_kind;
    QString m_message;
    QString m_path;
};

// An answer, whatever its status: callers judge the status themselves.
struct HttpResponse {
    int statusCode = 0;
    // The decoded JSON value when the answer declared a JSON content type and
    // parsed; otherwise the body as text.
    QJsonValue data;
    bool isJson = false;
    QString path;
    // For a request that asks for it (HttpRequest::answerAsText): the text
    // of an answer that is a JSON object or array (opened when sealed), and
    // `data` left undefined. Only its brackets are checked: a long answer is
    // read part by part rather than parsed whole.
    QByteArray text;

    bool isSuccess() const { return statusCode >= 200 && statusCode <= 399; }
    bool isObject() const { return isJson && data.isObject(); }
    bool isObjectText() const;
    // [path, status, body] for a log line, with the e-mail address in the
    // path and the passwords and tokens in the body hidden.
    QVariantList logEntry() const;
};

struct HttpRequest {
    QByteArray method;
    QString path; // relative to the base URL, already percent-encoded
    std::optional<QJsonObject> body;
    QList<QPair<QByteArray, QByteArray>> headers; // added by the steps
    bool answerAsText = false;                    // see HttpResponse::text
};

// One client for one request: a base URL, the time-outs, the headers and,
// optionally, steps run around the request. Copies share their state, so a
// request keeps running even when the client that started it is gone.
class HttpClient {
public:
    struct Options {
        QString baseUrl; // "https://host/api"
        HttpTimeouts timeouts;
        int maxRedirects = kMaxRedirects; // followed only within the base URL's origin
        QList<QPair<QByteArray, QByteArray>> headers;
        QString caFile; // one more trusted CA (PEM); empty for the system's only
    };
    // May change the request; a throw fails the request without sending it.
    using RequestStep = std::function<QCoro::Task<HttpRequest>(HttpRequest)>;
    // May change the answer; a throw fails the request.
    using ResponseStep = std::function<HttpResponse(HttpResponse)>;
    // Sees every failure before the caller does.
    using ErrorStep = std::function<QCoro::Task<>(HttpFailure)>;

    explicit HttpClient(Options options);

    void setSteps(RequestStep request, ResponseStep response, ErrorStep error);
    const Options &options() const;
    // The value of a header this client sends, if any.
    std::optional<QByteArray> header(const QByteArray &name) const;

    QCoro::Task<HttpResponse> get(const QString &path) const;
    QCoro::Task<HttpResponse> head(const QString &path) const;
    QCoro::Task<HttpResponse> post(const QString &path, const QJsonObject &body) const;
    QCoro::Task<HttpResponse> send(HttpRequest request) const;

    // Requests of every client that are on the wire right now.
    static int inFlight();

    struct State;

private:
    std::shared_ptr<State> m_state;
};

// The body of an answer: JSON by content type, otherwise text.
QJsonValue decodeAnswerBody(const QByteArray &contentType, const QByteArray &body, bool *isJson);
// Whether an answer is a JSON object's or array's text by its content type
// and its brackets (its values are not parsed).
bool isJsonContainerText(const QByteArray &contentType, const QByteArray &body);

// A value that goes into a path or a query: every byte except letters,
// digits and "-._~" percent-encoded.
QString pathValue(const QString &value);

} // namespace qx

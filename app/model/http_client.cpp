// The service client: the request, response and error steps around one
// transfer, and the failures they hand to the caller.
#include "http_client.h"

#include "http_transport.h"

namespace qx {

struct HttpClient::State {
    Options options;
    RequestStep requestStep;
    ResponseStep responseStep;
    ErrorStep errorStep;
};

namespace {
// Both parameters are taken by value, so the coroutine frame owns the request and shares the state
// across every suspension.
QCoro::Task<HttpResponse> perform(std::shared_ptr<const HttpClient::State> s, HttpRequest req)
{
    // Kept aside because req is moved from below, while a failure still has to name its path.
    const QString path = req.path;
    std::optional<HttpFailure> failure;
    const auto caught = [&path](const std::exception &e) {
        // Keeps the kind of an HttpFailure thrown by a step or the transfer; other standard
        // exceptions become unknown with their text.
        if (const auto *f = dynamic_cast<const HttpFailure *>(&e))
            return *f;
        return HttpFailure(HttpFailureKind::unknown, QString::fromUtf8(e.what()), path);
    };
    HttpResponse response;
    try {
        if (s->requestStep)
            req = co_await s->requestStep(std::move(req));
    } catch (const std::exception &e) {
        failure = caught(e);
    }
    if (!failure) {
        try {
            response = co_await transfer(s->options, std::move(req));
            if (s->responseStep)
                response = s->responseStep(std::move(response));
        } catch (const std::exception &e) {
            failure = caught(e);
        }
    }
    // C++ allows no co_await inside a catch handler, so failures are stored first and the error
    // step is awaited here, outside the handlers.
    if (failure) {
        if (s->errorStep) {
            try {
                co_await s->errorStep(*failure);
            } catch (...) {
                // the error step must not hide the failure itself
            }
        }
        throw *failure;
    }
    co_return response;
}
} // namespace

HttpClient::HttpClient(Options options)
    : m_state(std::make_shared<State>())
{
    m_state->options = std::move(options);
}

void HttpClient::setSteps(RequestStep request, ResponseStep response, ErrorStep error)
{
    // The steps live in the shared state, so they also apply to copies of this client and to
    // running requests that have not yet reached them.
    m_state->requestStep = std::move(request);
    m_state->responseStep = std::move(response);
    m_state->errorStep = std::move(error);
}

const HttpClient::Options &HttpClient::options() const { return m_state->options; }

std::optional<QByteArray> HttpClient::header(const QByteArray &name) const
{
    // Searches only the configured headers, not those a request step adds; the first match wins.
    for (const auto &[n, v] : m_state->options.headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return std::nullopt;
}

QCoro::Task<HttpResponse> HttpClient::get(const QString &path) const { return send({"GET", path, std::nullopt, {}}); }
QCoro::Task<HttpResponse> HttpClient::head(const QString &path) const { return send({"HEAD", path, std::nullopt, {}}); }
QCoro::Task<HttpResponse> HttpClient::post(const QString &path, const QJsonObject &body) const
{
    return send({"POST", path, body, {}});
}

// Passing the shared state rather than this client lets the transfer finish after the client is
// destroyed.
QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) const { return perform(m_state, std::move(request)); }

int HttpClient::inFlight() { return transfersInFlight(); }

} // namespace qx

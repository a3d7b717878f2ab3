/*
 * Takes each HTTP request from its URL to a finished outcome: a reply, a delay and whether to drop
 * the connection. The constructor collects the route tables, handle records the request and
 * applies any fault set for it, find picks the route, and run opens the body, checks the sign-in,
 * calls the handler and seals the answer. An ApiCall carries what was learned on the way to the
 * handler. The recorder entry is made first and completed by run, so its handle has to travel
 * along.
 */
#include "api.h"

#include "service_log.h"

#include <QJsonDocument>

namespace qx::service {

namespace {
// The IV fills bytes 0 to 15, so this index is the first byte of the MAC.
constexpr int kMacOffset = 16; // bytes of the IV before the MAC

QString methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get: return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post: return QStringLiteral("POST");
    case QHttpServerRequest::Method::Put: return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete: return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Head: return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Patch: return QStringLiteral("PATCH");
    case QHttpServerRequest::Method::Options: return QStringLiteral("OPTIONS");
    default: return QStringLiteral("OTHER");
    }
}

// For the recorder. A JSON object holds one value per name, so of a header sent twice the last
// value stays.
QJsonObject headerObject(const QHttpServerRequest &request)
{
    QJsonObject out;
    for (const auto &[name, value] : request.headers())
        out.insert(QString::fromLatin1(name), QString::fromUtf8(value));
    return out;
}

// badToken adds the code that tells a refused token from a missing one.
Reply unauthorized(const QString &detail, bool badToken)
{
    QJsonObject body{{QStringLiteral("detail"), detail}};
    if (badToken)
        body.insert(QStringLiteral("code"), QStringLiteral("token_not_valid"));
    return Reply::json(401, body);
}

Reply unopenable()
{
    return Reply::json(
        400, {{QStringLiteral("non_field_errors"), QJsonArray{QStringLiteral("The sealed body cannot be opened.")}}});
}

// Empty when there is no usable token, which run answers differently from a token that is refused.
// The scheme must be spelled "Bearer " exactly.
QString bearerOf(const QHttpServerRequest &request)
{
    const QByteArray header = request.value("Authorization");
    if (!header.startsWith("Bearer "))
        return {};
    // Skips the 7 characters of "Bearer ". The literal text "null" counts as no token.
    const QString token = QString::fromLatin1(header.mid(7)).trimmed();
    return token == QLatin1String("null") ? QString() : token;
}
} // namespace

Api::Api(Context &context)
    : m_context(context)
{
    addAccountRoutes(m_routes);
    addUserRoutes(m_routes);
    addNodeRoutes(m_routes);
    addReportRoutes(m_routes);
}

// Tells an unknown path from a known path with the wrong method: pathKnown turns true on any path
// match, so handle can answer 405 instead of 404. The pointer goes into m_routes, which must not
// change while it is in use.
const Route *Api::find(const QString &path, QHttpServerRequest::Method method, bool *pathKnown) const
{
    *pathKnown = false;
    for (const Route &r : m_routes) {
        if (r.prefix ? !path.startsWith(r.path) : path != r.path)
            continue;
        *pathKnown = true;
        // A path match with another method does not end the search, since a later entry may have
        // the same path with this method.
        if (r.method == method)
            return &r;
    }
    return nullptr;
}

Outcome Api::handle(const QHttpServerRequest &request)
{
    const QUrl url = request.url();
    const QString fullPath = url.path(QUrl::FullyDecoded);
    const auto method = request.method();

    // Answered before the recorder and the faults, so these requests, like those outside "/api/",
    // are neither recorded nor able to use up a fault.
    if (fullPath == QLatin1String("/robots.txt")) {
        if (method != QHttpServerRequest::Method::Get && method != QHttpServerRequest::Method::Head)
            return {Reply::detail(405, QStringLiteral("Method not allowed.")), 0, false};
        return {Reply::text(200, "User-agent: *\nDisallow: /\n"), 0, false};
    }
    if (!fullPath.startsWith(QLatin1String("/api/")))
        return {Reply::detail(404, QStringLiteral("Not found.")), 0, false};

    ApiCall call;
    call.method = method;
    // Cuts "/api" but keeps the slash: "/api/user/signin/" becomes "/user/signin/", the form used
    // in the route tables.
    call.path = fullPath.mid(4);
    // Still encoded, so that an encoded & or = inside a value does not split it.
    call.query = QUrlQuery(url.query(QUrl::FullyEncoded));
    call.remote = request.remoteAddress();
    const QString encodedQuery = url.query(QUrl::FullyEncoded);
    const QString pathWithQuery =
        url.path(QUrl::FullyEncoded).mid(4) + (encodedQuery.isEmpty() ? QString() : QLatin1Char('?') + encodedQuery);

    call.pathWithQuery = pathWithQuery;
    // Recorded before the fault is taken, so dropped requests show up too. The body stays null
    // unless run fills it in, which does not happen when a fault answers in place of the route.
    const int handle = m_context.recorder.add({
        {QStringLiteral("method"), methodName(method)},
        {QStringLiteral("path"), pathWithQuery},
        {QStringLiteral("headers"), headerObject(request)},
        {QStringLiteral("body"), QJsonValue()},
        {QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
    });

    const std::optional<Fault> fault = m_context.faults.take(pathWithQuery);
    Outcome outcome;
    if (fault) {
        outcome.delayMs = fault->delayMs;
        outcome.drop = fault->drop;
        // Handed to the handlers, where signedIn passes it to issueTokens. It has to be set before
        // run is called.
        call.expiredTokens = fault->expiredToken;
        // No reply is built for a dropped request, and no handler runs, so it changes no account.
        if (fault->drop)
            return outcome;
    }
    // Returns at once, so tamperMac has no effect on a text answer.
    if (fault && fault->plainBody) {
        // A text answer in place of the path, 200 unless told otherwise.
        outcome.reply = Reply::text(fault->status.value_or(200), fault->plainBody->toUtf8());
        return outcome;
    }
    if (fault && fault->jsonBody) {
        // An object in place of the path's answer, sent as the path's are.
        outcome.reply = Reply::json(fault->status.value_or(200), *fault->jsonBody);
    } else if (fault && fault->status) {
        // A status without a body answers with that status and its standard phrase, and the route
        // is not run.
        outcome.reply = Reply::detail(*fault->status, QString::fromLatin1(HttpFront::reasonPhrase(*fault->status)));
    } else {
        bool pathKnown = false;
        const Route *route = find(call.path, method, &pathKnown);
        if (!route)
            outcome.reply =
                pathKnown ? Reply::detail(405, QStringLiteral("Method \"%1\" not allowed.").arg(methodName(method)))
                          : Reply::detail(404, QStringLiteral("Not found."));
        else
            outcome.reply = run(*route, request, call, fault, handle);
    }
    // Applied to whatever reply came out above, errors included; replies that are not objects come
    // back unchanged.
    if (fault && fault->tamperMac)
        outcome.reply = tampered(outcome.reply);
    return outcome;
}

// Order matters: size, body, recorder, sign-in, handler, sealing. A body that cannot be used is
// therefore refused before the token is looked at, and the handler sees only requests that passed
// all of it.
Reply Api::run(const Route &route, const QHttpServerRequest &request, ApiCall &call, const std::optional<Fault> &fault,
               int handle)
{
    const QByteArray raw = request.body();
    // The recorder gets just the size, and the body is not parsed.
    if (raw.size() > kMaxBodyBytes) {
        m_context.recorder.update(handle, {{QStringLiteral("body"), QStringLiteral("<%1 bytes>").arg(raw.size())}});
        return Reply::detail(413, QStringLiteral("Request body too large (limit %1 bytes).").arg(kMaxBodyBytes));
    }
    // The body as it came: JSON when it parses, else text.
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(raw, &perr);
    const bool isJson = !raw.trimmed().isEmpty() && perr.error == QJsonParseError::NoError;
    QJsonValue recorded = raw.isEmpty() ? QJsonValue()
                          : isJson      ? doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array())
                                        : QJsonValue(QString::fromUtf8(raw));
    QString envelopeState = QStringLiteral("none");
    // A refusal found while reading the body is held back until the recorder has been updated, so
    // refused requests are recorded with their body and envelope state as well.
    Reply refusal;
    bool refused = false;

    // Other methods skip this block: their body is recorded, but call.body stays empty and the
    // state stays "none".
    if (route.method == QHttpServerRequest::Method::Post) {
        // A POST to a route without a sealed request may come with no body at all; the handler
        // then sees an empty object.
        if (raw.trimmed().isEmpty() && !route.sealedRequest) {
            envelopeState = QStringLiteral("plain");
        } else if (!isJson || !doc.isObject()) {
            refused = true;
            refusal = Reply::detail(400, raw.trimmed().isEmpty()
                                             ? QStringLiteral("A JSON object body is required.")
                                             : QStringLiteral("JSON parse error: the body is not a JSON object."));
        } else if (route.sealedRequest) {
            const QJsonObject object = doc.object();
            if (!object.contains(QStringLiteral("encryptdata"))) {
                envelopeState = QStringLiteral("plain");
                refused = true;
                refusal = Reply::json(400, {{QStringLiteral("non_field_errors"),
                                             QJsonArray{QStringLiteral("The request body must be sealed.")}}});
            } else {
                // One answer for every envelope that cannot be opened: telling a
                // bad MAC from bad padding or bad Base64 would let a client probe
                // the cipher text a byte at a time.
                try {
                    const Envelope::Opened opened = m_context.envelope.open(object);
                    envelopeState = opened.macMismatch ? QStringLiteral("tampered") : QStringLiteral("sealed");
                    // Only an envelope with a matching MAC reaches the handler, and the recorder
                    // then shows its opened content. Otherwise the record keeps the envelope as it
                    // was sent.
                    if (!opened.macMismatch) {
                        call.body = opened.object;
                        recorded = opened.object;
                    }
                } catch (const EnvelopeError &) {
                    envelopeState = QStringLiteral("unreadable");
                }
                if (envelopeState != QLatin1String("sealed")) {
                    refused = true;
                    refusal = unopenable();
                }
            }
        } else {
            envelopeState = QStringLiteral("plain");
            call.body = doc.object();
        }
    }
    m_context.recorder.update(handle,
                              {{QStringLiteral("body"), recorded}, {QStringLiteral("envelope"), envelopeState}});
    if (refused)
        return refusal;

    if (route.auth != Auth::None) {
        const QString token = bearerOf(request);
        // The expired-token fault skips the lookup, so even a good token leaves call.user empty
        // and a route that needs a user answers 401 with "token_not_valid".
        if (!token.isEmpty() && !(fault && fault->expiredToken))
            call.user = m_context.tokenUser(token, QStringLiteral("access"));
        // With any other setting than Required the call goes on without a user, so such handlers
        // must check call.user.
        if (route.auth == Auth::Required && !call.user) {
            if (token.isEmpty())
                return unauthorized(QStringLiteral("Authentication credentials were not provided."), false);
            return unauthorized(QStringLiteral("Given token not valid for any token type"), true);
        }
    }

    Reply reply = route.handler(m_context, call);
    // Errors from 400 up and text replies go out unsealed. Only the body is replaced; reply.object
    // keeps the plain content, which tampered may still need.
    if (route.sealedAnswer && reply.isObject && reply.status < 400) {
        const QJsonObject sealed = m_context.envelope.seal(reply.object);
        reply.body = QJsonDocument(sealed).toJson(QJsonDocument::Compact);
    }
    return reply;
}

// Makes an answer whose MAC does not match its content, to test how a client treats it. The reply
// passed in stays as it is.
Reply Api::tampered(const Reply &reply) const
{
    if (!reply.isObject)
        return reply;
    // Seal what was plain, then spoil one byte of the MAC.
    QJsonObject sealed = QJsonDocument::fromJson(reply.body).object();
    if (!sealed.contains(QStringLiteral("encryptdata")))
        sealed = m_context.envelope.seal(reply.object);
    const QString text = m_context.envelope.rebuild(sealed.value(QStringLiteral("encryptdata")).toString());
    QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    // XOR with a value other than 0 changes the byte whatever it was: 0x00 becomes 0x5a and 0x5a
    // becomes 0x00.
    bytes[kMacOffset] = char(bytes[kMacOffset] ^ 0x5a);
    sealed.insert(QStringLiteral("encryptdata"), m_context.envelope.rebuild(QString::fromLatin1(bytes.toBase64())));
    Reply out = reply;
    out.body = QJsonDocument(sealed).toJson(QJsonDocument::Compact);
    return out;
}

} // namespace qx::service

/*
 * Answers the control interface, through which tests inspect and steer the running service. A
 * request passes the token check, the size check and JSON parsing in that order, and is then
 * dispatched on its decoded path and method. The handlers work directly on the shared context, so
 * a changed clock, fault or account takes effect for the API at once. Input is checked before
 * anything is changed, and a bad value is answered with 400 and a text that names the problem.
 */
#include "control.h"

#include "secrets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <cmath>

namespace qx::service {

namespace {
using M = QHttpServerRequest::Method;
constexpr double kMaxClockAdvanceSecs = 100.0 * 365 * 24 * 3600; // a century
// The closing slash keeps "/control/accounts" itself out of the prefix match, so creating an
// account and addressing one stay apart.
const QString kAccounts = QStringLiteral("/control/accounts/");
const QString kIdentity = QStringLiteral("/control/identity/");

// `members` go in last, so one named "ok" would replace the true.
Reply ok(const QJsonObject &members = {})
{
    QJsonObject body{{QStringLiteral("ok"), true}};
    for (auto it = members.begin(); it != members.end(); ++it)
        body.insert(it.key(), it.value());
    return Reply::json(200, body);
}

Reply badRequest(const QString &why) { return Reply::detail(400, why); }

// A byte count from the control body: absent keeps `fallback`.
bool bytes(const QJsonObject &o, const char *key, qint64 *out, QString *error)
{
    // Absent and null both leave `*out` alone, so the caller must fill in the default beforehand.
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return true;
    // The bound lies just under 2^53 (about 9.007e15), up to which a double holds whole numbers
    // exactly, and it keeps the cast in range. Fractions are cut off: 10.7 becomes 10.
    if (!v.isDouble() || v.toDouble() < 0 || v.toDouble() > 9.0e15) {
        *error = QStringLiteral("%1 must be a number of bytes").arg(QLatin1String(key));
        return false;
    }
    *out = qint64(v.toDouble());
    return true;
}

// Stops at the first bad figure, so `error` names that one. Figures before it are already written
// to `*t`, so callers must drop the struct on failure.
bool readTraffic(const QJsonObject &o, Traffic *t, QString *error)
{
    return bytes(o, "month_bytes", &t->monthBytes, error) && bytes(o, "day_bytes", &t->dayBytes, error)
           && bytes(o, "month_limit", &t->monthLimit, error) && bytes(o, "day_limit", &t->dayLimit, error);
}
} // namespace

Outcome Control::handle(const QHttpServerRequest &request)
{
    // Comes before the body is looked at, so a caller without the token learns nothing about its
    // input.
    if (!sameSecret(request.value("X-Control-Token"), m_token))
        return {Reply::detail(401, QStringLiteral("X-Control-Token is missing or wrong.")), 0, false};
    const QByteArray raw = request.body();
    if (raw.size() > kMaxBody)
        return {Reply::detail(413, QStringLiteral("Request body too large.")), 0, false};
    QJsonObject body;
    // An empty or blank body counts as an empty object, which lets GET and DELETE come without
    // one. An array or a bare value is refused.
    if (!raw.trimmed().isEmpty()) {
        QJsonParseError perr;
        const QJsonDocument doc = QJsonDocument::fromJson(raw, &perr);
        if (perr.error != QJsonParseError::NoError || !doc.isObject())
            return {badRequest(QStringLiteral("The body must be a JSON object.")), 0, false};
        body = doc.object();
    }
    return {route(request.method(), request.url().path(QUrl::FullyDecoded), body), 0, false};
}

// A branch that matches on the path alone falls out of the chain to the 405 when the method does
// not fit. A branch that tests path and method together lets the request run on to the 404: PUT on
// /control/requests gives 405, POST on /control/outbox gives 404.
Reply Control::route(M method, const QString &path, const QJsonObject &body)
{
    Context &ctx = m_context;
    if (path == QLatin1String("/control/requests")) {
        if (method == M::Get)
            return Reply::json(200, {{QStringLiteral("requests"), ctx.recorder.requests()}});
        if (method == M::Delete) {
            ctx.recorder.clear();
            return ok();
        }
    } else if (path == QLatin1String("/control/reports") && method == M::Get) {
        return Reply::json(200, {{QStringLiteral("requests"), ctx.recorder.reports()},
                                 {QStringLiteral("stored"), ctx.store.reportCount()}});
    } else if (path == QLatin1String("/control/outbox") && method == M::Get) {
        return Reply::json(200, {{QStringLiteral("mails"), ctx.store.mails()}});
    } else if (path == QLatin1String("/control/accounts") && method == M::Post) {
        return putAccount(body);
    } else if (path.startsWith(kAccounts)) {
        QString email = path.mid(kAccounts.size());
        // The path is already decoded. For a tail of "ann/traffic" the 8 characters of "/traffic"
        // are chopped and "ann" is looked up; a plain "ann" is used as it is.
        const bool traffic = email.endsWith(QLatin1String("/traffic"));
        if (traffic)
            email.chop(int(qstrlen("/traffic")));
        if (traffic && method == M::Post)
            return putTraffic(email, body);
        if (!traffic && method == M::Get) {
            const std::optional<User> user = ctx.store.userByEmail(email);
            return user ? Reply::json(200, ctx.userRecord(*user))
                        : Reply::detail(404, QStringLiteral("No such account."));
        }
    } else if (path.startsWith(kIdentity)) {
        if (method == M::Post)
            return issueIdentity(path.mid(kIdentity.size()), body);
    } else if (path == QLatin1String("/control/faults")) {
        if (method == M::Get) {
            QJsonArray list;
            for (const Fault &f : ctx.faults.all())
                list.append(f.toJson());
            return Reply::json(200, {{QStringLiteral("faults"), list}});
        }
        if (method == M::Post) {
            QString error;
            // Nothing is added unless the whole fault parses. The answer echoes the fault as
            // understood, not the body as sent.
            const std::optional<Fault> fault = Fault::fromJson(body, &error);
            if (!fault)
                return badRequest(error);
            ctx.faults.add(*fault);
            return ok({{QStringLiteral("fault"), fault->toJson()}});
        }
        if (method == M::Delete) {
            ctx.faults.clear();
            return ok();
        }
    } else if (path == QLatin1String("/control/clock")) {
        if (method == M::Post) {
            const QJsonValue secs = body.value(QStringLiteral("advance_secs"));
            // Negative steps are refused because the clock moves only forward; a reset is the way
            // back to zero. The upper limit holds for a single call and keeps the cast to an
            // integer in range.
            if (!secs.isDouble() || secs.toDouble() < 0 || secs.toDouble() > kMaxClockAdvanceSecs)
                return badRequest(QStringLiteral("advance_secs must be a number of seconds, not negative"));
            ctx.clock.advance(qint64(secs.toDouble()));
        }
        // POST arrives here after advancing, so both methods answer in the same form and POST
        // shows the new time.
        if (method == M::Post || method == M::Get)
            return ok({{QStringLiteral("offset_secs"), ctx.clock.offsetSecs()},
                       {QStringLiteral("now"), ctx.clock.now().toString(Qt::ISODate)}});
    } else if (path == QLatin1String("/control/reset") && method == M::Post) {
        // A 500 means that the database could not be reset; the log, faults, throttles and clock
        // are cleared by then.
        return ctx.reset() ? ok() : Reply::detail(500, QStringLiteral("The reset failed."));
    } else {
        return Reply::detail(404, QStringLiteral("Not found."));
    }
    return Reply::detail(405, QStringLiteral("Method not allowed."));
}

Reply Control::putAccount(const QJsonObject &body)
{
    // The address is trimmed, the password is not, since spaces may belong to it.
    const QString email = body.value(QStringLiteral("email")).toString().trimmed();
    const QString password = body.value(QStringLiteral("password")).toString();
    // Two layers keep three cases apart: key absent leaves the outer one empty (free account),
    // null sets an empty inner one (VIP without end), and 30 sets the inner one to 30 days.
    std::optional<std::optional<int>> vipDays;
    const QJsonValue vip = body.value(QStringLiteral("vip_days"));
    if (vip.isNull())
        vipDays = std::optional<int>();
    else if (vip.isDouble())
        vipDays = std::optional<int>(vip.toInt());
    else if (!vip.isUndefined())
        return badRequest(QStringLiteral("vip_days must be a whole number of days or null"));

    std::optional<Traffic> traffic;
    const QJsonValue t = body.value(QStringLiteral("traffic"));
    if (t.isObject()) {
        // Null or a positive number of days picks the VIP limits; 0, -5 or an absent key picks the
        // free ones.
        const bool vipNow = vipDays && (!vipDays->has_value() || **vipDays > 0);
        Traffic figures;
        // Set before reading, so limits missing from the body follow the plan. {"day_bytes": 5}
        // gives 5 bytes today, 0 this month and the plan's two limits.
        figures.monthLimit = vipNow ? kVipMonthLimit : kFreeMonthLimit;
        figures.dayLimit = vipNow ? kVipDayLimit : kFreeDayLimit;
        QString error;
        if (!readTraffic(t.toObject(), &figures, &error))
            return badRequest(error);
        // Without a traffic object this stays empty, which tells the context that no figures were
        // given.
        traffic = figures;
    } else if (!t.isUndefined() && !t.isNull()) {
        return badRequest(QStringLiteral("traffic must be an object"));
    }
    QString error;
    const std::optional<User> user = m_context.putAccount(email, password, vipDays, traffic, &error);
    if (!user)
        return badRequest(error);
    return Reply::json(200, m_context.userRecord(*user));
}

// Works on a loaded copy of the account; nothing is stored until the save, so a bad figure leaves
// the account as it was.
Reply Control::putTraffic(const QString &email, const QJsonObject &body)
{
    std::optional<User> user = m_context.store.userByEmail(email);
    if (!user)
        return Reply::detail(404, QStringLiteral("No such account."));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Usage left out of the body goes back to 0, while limits left out keep the account's own.
    // {"day_bytes": 500} sets the month to 0 and the day to 500.
    Traffic figures{0, 0, user->monthLimit, user->dayLimit};
    QString error;
    if (!readTraffic(body, &figures, &error))
        return badRequest(error);
    Context::setTraffic(*user, figures, now);
    if (!m_context.store.saveUser(*user))
        return Reply::detail(500, QStringLiteral("Cannot save the account."));
    return Reply::json(200, m_context.userRecord(*user));
}

// {"email", "expires_in"?, "audience"?, "email_verified"?}: a signed identity
// token of the source, as its sign-in SDK would hand it to the client.
Reply Control::issueIdentity(const QString &source, const QJsonObject &body)
{
    if (!IdentitySource::knows(source))
        return Reply::detail(404, QStringLiteral("No such identity source."));
    const QString email = body.value(QStringLiteral("email")).toString().trimmed();
    if (email.isEmpty())
        return badRequest(QStringLiteral("email is required"));
    qint64 lifetime = IdentitySource::kDefaultLifetimeSecs;
    const QJsonValue expires = body.value(QStringLiteral("expires_in"));
    if (!expires.isUndefined()) {
        // The size is limited in both directions, as a negative lifetime is allowed: -60 gives a
        // token that ran out a minute ago. An explicit null is refused; leave the key out for the
        // default.
        if (!expires.isDouble() || std::abs(expires.toDouble()) > double(IdentitySource::kMaxLifetimeSecs))
            return badRequest(QStringLiteral("expires_in must be a number of seconds within 30 days"));
        lifetime = qint64(expires.toDouble());
    }
    // Stays empty when the key is absent, and the source's own audience is then reported. An empty
    // text still counts as given.
    std::optional<QString> audience;
    const QJsonValue aud = body.value(QStringLiteral("audience"));
    if (aud.isString())
        audience = aud.toString();
    else if (!aud.isUndefined())
        return badRequest(QStringLiteral("audience must be a text"));
    // Sources vouch for the address unless told otherwise; null leaves the claim out.
    QJsonValue verified = body.value(QStringLiteral("email_verified"));
    // A text is passed on as a text, so "true" and true remain different claims.
    if (verified.isUndefined())
        verified = true;
    else if (verified.isNull())
        verified = QJsonValue(QJsonValue::Undefined);
    else if (!verified.isBool() && !verified.isString())
        return badRequest(QStringLiteral("email_verified must be true, false, a text or null"));
    // Read once, so that the exp in the answer is reckoned from the same moment as the token.
    const qint64 now = m_context.clock.nowSecs();
    return ok({{QStringLiteral("token"), m_context.identities.issue(source, email, now, lifetime, audience, verified)},
               {QStringLiteral("issuer"), IdentitySource::issuerOf(source)},
               {QStringLiteral("audience"), audience.value_or(IdentitySource::audienceOf(source))},
               {QStringLiteral("exp"), double(now + lifetime)}});
}

} // namespace qx::service

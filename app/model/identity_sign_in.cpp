// Sign-in with an outside identity source: Google on Android, Apple on iOS
// and macOS. The sheet gets a token from the platform's identity layer, hands
// it to the service at /user/from<source>/ and finishes like an e-mail
// sign-in. Each step is reported under /logauth/.
#include "auth_sheet.h"

#include "data_model.h"
#include "jwt.h"
#include "l10n/localizations.h"
#include "logger/logger.h"
#include "logger/redaction.h"
#include "platform/identity_apple.h"
#include "platform/task_group.h"
#include "service_error_text.h"
#include "usage_reports.h"

#include <QCoroTimer>

#include <cxxabi.h>
#include <typeinfo>

namespace qx {

namespace {
// Pause in milliseconds after a Google sign-in call. The listener set in startIdentitySource() may
// still fill m_currentUser during it, and the step after the pause looks at that member, not at
// the call's own result.
constexpr int kGoogleSettleMs = 200;
const QString kUnknownDevice = QStringLiteral("unknown");

QString deviceIdOf(const DataModel &model)
{
    // A missing id, one that is not a string and an empty one all become "unknown", so the reports
    // carry some deviceid.
    const QJsonValue id = model.deviceInfo().value(QStringLiteral("deviceid"));
    return id.isString() && !id.toString().isEmpty() ? id.toString() : kUnknownDevice;
}

// A report of a sign-in step: sent and forgotten; a failure is only logged.
QCoro::Task<> authReport(HttpClient client, QString path)
{
    // The client and the path are parameters by value because this coroutine is detached:
    // reportStep() and its local path are gone while the request still runs.
    try {
        co_await client.get(path);
    } catch (const std::exception &e) {
        logger().warning(
            QVariantList{QStringLiteral("auth report not sent"), redactQuery(path), QString::fromUtf8(e.what())});
    }
}
void reportStep(DataModel &model, const QString &step, const QString &email = {}, bool withEmail = false)
{
    QString path = QStringLiteral("/logauth/") + step + QStringLiteral("/?");
    if (withEmail)
        path += QStringLiteral("email=") + pathValue(email) + QLatin1Char('&');
    path += QStringLiteral("deviceid=") + pathValue(deviceIdOf(model));
    detach(QStringLiteral("auth report"), authReport(model.getDioBase(), path));
}

QString cancelText()
{
    return l10n::text("tip") + QStringLiteral(" : ") + l10n::text("sign_in") + QLatin1Char(' ') + l10n::text("cancel");
}

QString describe(const std::optional<GoogleAccount> &account)
{
    // Both values go into one arg() call, so a display name that contains "%2" is not taken for a
    // placeholder.
    return account ? QStringLiteral("GoogleAccount(%1, %2)").arg(account->displayName, account->email)
                   : QStringLiteral("null");
}

QString typeName(const std::exception &e)
{
    // typeid on a reference to a polymorphic object yields the thrown type, not std::exception.
    // The demangled name is allocated with malloc and freed here; when demangling fails the raw
    // name is used, and freeing null does nothing.
    int status = 0;
    char *name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    const QString text = QString::fromUtf8(status == 0 && name ? name : typeid(e).name());
    std::free(name);
    return text;
}
} // namespace

QString AuthSheet::identityButtonText() const
{
    const QString source = identitySource();
    if (source == QLatin1String("google"))
        return QStringLiteral("🇬 Google Sign In");
    if (source == QLatin1String("apple"))
        return QStringLiteral("Sign in with Apple");
    return {};
}

void AuthSheet::identitySignIn()
{
    const QString source = identitySource();
    if (source == QLatin1String("google"))
        detach(QStringLiteral("Google sign-in"), googleSignInTask());
    else if (source == QLatin1String("apple"))
        detach(QStringLiteral("Apple sign-in"), appleSignInTask());
}

void AuthSheet::startIdentitySource()
{
    if (identitySource() != QLatin1String("google"))
        return;
    GoogleSignInLayer &google = googleSignIn();
    const QPointer<AuthSheet> self(this);
    // Registered before the silent sign-in below starts, so that an account it reports is caught.
    // The layer may call this after the sheet has gone, hence the guarded pointer. A change to no
    // account is logged but leaves m_currentUser as it was.
    google.onCurrentUserChanged([self](const std::optional<GoogleAccount> &account) {
        logger().debug(QStringLiteral("listener get google account: ") + describe(account));
        if (account && self && !self->isClosed())
            self->m_currentUser = account;
    });
    // The layer is a parameter, not a capture: the closure is a temporary that dies at the end of
    // this statement, while parameters are kept in the coroutine's own frame. The result is only
    // logged; m_currentUser is set through the listener.
    detach(QStringLiteral("Google silent sign-in"), [](GoogleSignInLayer *layer) -> QCoro::Task<> {
        const std::optional<GoogleAccount> account = co_await layer->signInSilently();
        logger().debug(QStringLiteral("signInSilently done: ") + (account ? account->email : QStringLiteral("null")));
    }(&google));
}

// Tries the silent sign-in first and the interactive one only when that leaves no account, then
// trades the account for tokens and passes the ID token to signin_from(). The sheet can be
// destroyed during any co_await, so `self` is tested after each one before a member is touched.
QCoro::Task<> AuthSheet::googleSignInTask()
{
    if (m_busy || !m_model || !checkAgreed())
        co_return;
    const QPointer<AuthSheet> self(this);
    const QPointer<DataModel> model = m_model;
    setState(true, QString());
    reportStep(*model, QStringLiteral("googlestart"));
    GoogleSignInLayer &google = googleSignIn();
    std::optional<GoogleAuthentication> auth;
    try {
        std::optional<GoogleAccount> account = co_await google.signInSilently();
        if (!self)
            co_return;
        // This overwrites what the listener stored, even with no account; a listener call during
        // the pause below can still set it again.
        m_currentUser = account;
        logger().debug(QStringLiteral("google signInSilently done: ") + describe(google.currentUser()));
        co_await QCoro::sleepFor(std::chrono::milliseconds(kGoogleSettleMs));
        if (!self)
            co_return;
        logger().debug(QStringLiteral("_currentUser email=")
                       + (m_currentUser ? m_currentUser->email : QStringLiteral("null")) + QLatin1Char(' ')
                       + (google.isSignedIn() ? QStringLiteral("true") : QStringLiteral("false")));
        if (!m_currentUser) {
            account = co_await google.signIn();
            if (!self)
                co_return;
            m_currentUser = account;
            logger().debug(QStringLiteral("google signIn done: ") + describe(google.currentUser()));
            co_await QCoro::sleepFor(std::chrono::milliseconds(kGoogleSettleMs));
            if (!self)
                co_return;
            // No account even after the interactive sign-in counts as cancelled, not as a failure.
            if (!m_currentUser) {
                setState(false, cancelText());
                co_return;
            }
        }
        auth = co_await google.authentication(*m_currentUser);
    } catch (const std::exception &e) {
        // The SDK itself failed: the sheet stays usable and says so.
        logger().error(QVariantList{QStringLiteral("Google sign-in"), QString::fromUtf8(e.what())});
        if (self)
            setState(false, l10n::text("fail") + QLatin1Char(' ') + QString::fromUtf8(e.what()));
        co_return;
    }
    // Every path that leaves `auth` empty has returned by now, and the listener never clears
    // m_currentUser, so both can be dereferenced below.
    if (!self || !model)
        co_return;
    // Only the lengths of the tokens are logged.
    logger().debug(QStringLiteral("authentication response for user done, idToken %1, accessToken %2")
                       .arg(auth->idToken.size())
                       .arg(auth->accessToken.size()));
    const QString email = m_currentUser->email;
    reportStep(*model, QStringLiteral("googledone"), email, true);
    logger().debug(QStringLiteral("start signin_from Google ") + email);
    co_await signin_from(QStringLiteral("Google"), email, auth->idToken, QString());
}

QCoro::Task<> AuthSheet::appleSignInTask()
{
    if (m_busy || !m_model || !checkAgreed())
        co_return;
    const QPointer<AuthSheet> self(this);
    const QPointer<DataModel> model = m_model;
    setState(true, QString());
    reportStep(*model, QStringLiteral("applestart"));
    std::optional<AppleIdCredential> credential;
    const QStringList scopes{AppleSignInLayer::kScopeEmail};
    try {
        credential = co_await appleSignIn().getAppleIdCredential(scopes);
    } catch (const AppleSignInError &e) {
        logger().warning(QVariantList{QStringLiteral("Sign in with Apple"), QString::fromUtf8(e.what())});
        // A cancelled request shows the same text as a cancelled Google sign-in; other errors show
        // their message.
        if (self)
            setState(false, e.cancelled() ? cancelText()
                                          : l10n::text("fail") + QLatin1Char(' ') + QString::fromUtf8(e.what()));
        co_return;
    }
    if (!self || !model)
        co_return;
    // An absent e-mail reads "null", as the report has always carried it.
    reportStep(*model, QStringLiteral("appledone"), credential->email.value_or(QStringLiteral("null")), true);
    // Without an identity token there is nothing to post, so the sheet stops waiting and shows no
    // text. The "appledone" report has already been started.
    if (!credential->identityToken) {
        setState(false, QString());
        co_return;
    }
    const QString token = *credential->identityToken;
    // The address comes from the token's payload, not from the credential, whose e-mail may be
    // absent. An unreadable payload or a missing claim gives an empty string.
    const QString email = jwtPayload(token).value_or(QJsonObject()).value(QStringLiteral("email")).toString();
    logger().debug(QStringLiteral("start signin_from Apple ") + email);
    const QString fullname =
        credential->givenName.value_or(QString()) + QLatin1Char(' ') + credential->familyName.value_or(QString());
    co_await signin_from(QStringLiteral("Apple"), email, token, fullname);
}

// Posts the token and decides how the sheet ends. The arguments are taken by value so that they
// outlive the suspensions. Every path through the try block that does not throw returns there, so
// the code after the handlers runs only for an exception.
QCoro::Task<> AuthSheet::signin_from(QString source, QString email, QString token, QString fullname)
{
    const QPointer<AuthSheet> self(this);
    const QPointer<DataModel> model = m_model;
    if (!model)
        co_return;
    // `caught` holds the raw exception text for the error report, `status` the wording for the
    // sheet.
    QString caught;
    QString status;
    try {
        // "Google" gives the method "fromgoogle" and the path /user/fromgoogle/; the sheet's texts
        // keep the original spelling.
        const QString lower = source.toLower();
        logAnalyticsEvent(*model, QStringLiteral("login"),
                          {{QStringLiteral("method"), QStringLiteral("from") + lower}});
        setState(true, l10n::message("verifing", {source}));
        const QString path = QStringLiteral("/user/from") + lower + QStringLiteral("/?email=") + pathValue(email);
        QJsonObject body{{QStringLiteral("token"), token}, {QStringLiteral("fullname"), fullname}};
        const QJsonObject min = model->deviceInfoMin();
        // insert() replaces an existing key, so a device member named like one above would win.
        for (auto it = min.begin(); it != min.end(); ++it)
            body.insert(it.key(), it.value());
        const HttpResponse r = co_await model->getDio().post(path, body);
        logger().trace(QVariantList{redactQuery(r.path), r.statusCode});
        if (!self || !m_model)
            co_return;
        // A success status alone is not enough: a 200 without a string access_token is shown as a
        // failure.
        const bool tokens = r.isObject() && r.data.toObject().value(QStringLiteral("access_token")).isString();
        if (r.isSuccess() && tokens) {
            setState(false, source + QLatin1Char(' ') + l10n::text("sign_in") + QStringLiteral(" OK"));
            // Awaited inside the try block, so an exception from finishing the sign-in also
            // reaches the handlers below.
            co_await finishSignIn(r.data.toObject(), kIdentityPauseMs);
            co_return;
        }
        setState(false, source + QLatin1Char(' ') + l10n::text("fail") + QLatin1Char(' ') + resperr(r));
        logger().error(QStringLiteral("server response failed: ") + QString::number(r.statusCode));
        co_return;
    } catch (const HttpFailure &f) {
        caught = QString::fromUtf8(f.what());
        logger().error(typeName(f) + QLatin1Char(' ') + caught);
        status = transportFailureText(f);
    } catch (const std::exception &e) {
        caught = QString::fromUtf8(e.what());
        logger().error(typeName(e) + QLatin1Char(' ') + caught);
        status = l10n::text("fail") + QLatin1Char(' ') + caught;
    }
    // No answer, or none that could be read: the sheet stops waiting and says
    // so, as the e-mail flow does, and the failure is reported.
    if (self)
        setState(false, source + QLatin1Char(' ') + status);
    // Tested apart from `self`: the failure is reported even when the sheet has been closed
    // meanwhile, as long as the model exists.
    if (model)
        detach(QStringLiteral("auth report"),
               usageReport(*model, QStringLiteral("/logauth/error/?deviceid=") + pathValue(deviceIdOf(*model))
                                       + QStringLiteral("&catch=") + pathValue(caught)));
}

} // namespace qx

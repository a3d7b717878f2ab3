// The sign-in sheet's requests: submit in its three modes, the PIN request
// and the finishing of a sign-in.
#include "auth_sheet.h"

#include "account_status.h"
#include "data_model.h"
#include "dialog_service.h"
#include "l10n/localizations.h"
#include "logger/logger.h"
#include "logger/redaction.h"
#include "pin_countdown.h"
#include "platform/task_group.h"
#include "service_error_text.h"
#include "usage_reports.h"
#include "zephyx_vpn.h"

#include <QCoroTimer>

namespace qx {

namespace {
// Indexed by AuthMode in postPath(), so the order has to match the enum: sign in, sign up, reset
// password.
const QString kModePaths[] = {QStringLiteral("/user/signin/"), QStringLiteral("/user/signup/"),
                              QStringLiteral("/user/passwordreset/")};
// Both PIN paths end in "email=", so the encoded address is appended directly.
constexpr auto kSignUpPinPath = "/user/signuppre/?email=";
constexpr auto kResetPinPath = "/user/passwordresetpre/?email=";
// Sent exactly as spelled here, as the method of the login and sign_up events.
const QString kFromEmail = QStringLiteral("fromeamil");

QJsonObject withDeviceMin(QJsonObject body, const DataModel &model)
{
    const QJsonObject min = model.deviceInfoMin();
    // insert() overwrites, so where the body and the device information share a key, the device
    // value is the one sent.
    for (auto it = min.begin(); it != min.end(); ++it)
        body.insert(it.key(), it.value());
    return body;
}

bool carriesTokens(const HttpResponse &r)
{
    // Only access_token is tested, and it has to be a string: a body that is an array, or one with
    // a null access_token, gives false.
    return r.isObject() && r.data.toObject().value(QStringLiteral("access_token")).isString();
}

QString failText(const HttpResponse &r) { return l10n::text("fail") + QLatin1Char(' ') + resperr(r); }

void logFailedStatus(const HttpResponse &r)
{
    logger().error(QStringLiteral("server response failed: ") + QString::number(r.statusCode));
}

// After a sign-in: the node list for the new account, then the tunnel of the
// old one goes down and the screens rebuild.
QCoro::Task<> refreshAfterSignIn(QPointer<DataModel> model)
{
    // Each step has its own try block, so a node list that could not be loaded is logged and the
    // old account's tunnel still goes down. The model is tested again between the steps because it
    // can be destroyed while one of them is awaited.
    try {
        if (model)
            co_await model->update_nodeList();
    } catch (const std::exception &e) {
        logger().error(QVariantList{QStringLiteral("update_nodeList failed"), QString::fromUtf8(e.what())});
    }
    if (!model)
        co_return;
    try {
        co_await model->connection().vpn().disconnect();
    } catch (const std::exception &e) {
        logger().error(QVariantList{QStringLiteral("disconnect failed"), QString::fromUtf8(e.what())});
    }
    if (model)
        model->notifyListeners();
}
} // namespace

QString AuthSheet::postPath(AuthMode mode) const
{
    // The bound keeps the index inside the table for any mode value. ResetPassword is 2 and gives
    // /user/passwordreset/?email= followed by the trimmed, encoded address.
    return kModePaths[qBound(0, int(mode), 2)] + QStringLiteral("?email=") + pathValue(authInputs().email.trimmed());
}

// POSTs through the API client and logs it. A request that got no answer
// ends the flow: busy cleared, the failure in the status line.
QCoro::Task<std::optional<HttpResponse>> AuthSheet::postLogged(QString path, QJsonObject body)
{
    // Both pointers live in the coroutine's frame, so they can still be tested after the request
    // even if the sheet was destroyed meanwhile; m_model could not be read then.
    const QPointer<AuthSheet> self(this);
    const QPointer<DataModel> model = m_model;
    if (!model)
        co_return std::nullopt;
    QString failure;
    try {
        // An answer with a failing status is returned like any other, so callers test isSuccess()
        // themselves. An empty result means that no usable answer came, and by then the failure
        // has been logged and shown.
        const HttpResponse r = co_await model->getDio().post(path, withDeviceMin(body, *model));
        logger().trace(r.logEntry());
        co_return r;
    } catch (const HttpFailure &f) {
        logger().error(f.logEntry(QStringLiteral("auth sheet")));
        failure = transportFailureText(f);
    } catch (const std::exception &e) {
        logger().error(QVariantList{QStringLiteral("auth sheet"), QString::fromUtf8(e.what())});
        failure = l10n::text("fail") + QLatin1Char(' ') + QString::fromUtf8(e.what());
    }
    // The failure is logged whether or not the sheet still exists; only the status line needs it.
    if (self)
        setState(false, failure);
    co_return std::nullopt;
}

QCoro::Task<> AuthSheet::submitTask()
{
    // A second press while a request runs ends here. Nothing suspends between this test and
    // setState(true), so two submits of one sheet cannot overlap.
    if (m_busy || !m_model)
        co_return;
    const AuthMode mode = authMode();
    // The agreement box is hidden when resetting the password, so it is not asked for in that
    // mode.
    if (mode != AuthMode::ResetPassword && !checkAgreed())
        co_return;
    const AuthInputs &in = authInputs();
    // The PIN is required for sign-up and reset only, the modes in which its field is visible.
    if (in.email.isEmpty() || in.password.isEmpty() || (mode != AuthMode::SignIn && in.pin.isEmpty())) {
        setState(false, l10n::text("inputenought"));
        co_return;
    }
    const QPointer<AuthSheet> self(this);
    DataModel &model = *m_model; // used before the first suspension only
    setState(true, m_message);
    const QString email = in.email.trimmed();
    if (mode == AuthMode::SignIn)
        logAnalyticsEvent(model, QStringLiteral("login"), {{QStringLiteral("method"), kFromEmail}});
    else if (mode == AuthMode::SignUp)
        logAnalyticsEvent(model, QStringLiteral("sign_up"), {{QStringLiteral("method"), kFromEmail}});
    else
        logAnalyticsEvent(model, QStringLiteral("reset_password"), {{QStringLiteral("email"), email}});

    // Taken before the wait: the user can switch the mode while the request runs, and the result
    // has to name the action that was sent.
    const QString title = modeTitle();
    // Path and body are built before the first suspension, so later typing does not alter this
    // request. With no answer, postLogged() has already cleared the busy flag and set the message,
    // so the flow just ends.
    std::optional<HttpResponse> r = co_await postLogged(postPath(mode), requestBody());
    if (!self || !m_model || !r)
        co_return;
    if (!r->isSuccess()) {
        setState(false, failText(*r));
        logFailedStatus(*r);
        co_return;
    }
    setState(false, title + QStringLiteral(" OK"));

    // A sign-up answer does not sign the user in here; a second request does, with the same e-mail
    // and password. The mode has to change first, because requestBody() reads it: the body then
    // carries email and password in place of email, password1 and token. The result of that
    // request replaces r and is what the token check below sees.
    if (mode == AuthMode::SignUp) {
        setState(true, title + QStringLiteral(" OK, login now."));
        setAuthMode(AuthMode::SignIn);
        logAnalyticsEvent(*m_model, QStringLiteral("login"), {{QStringLiteral("method"), kFromEmail}});
        r = co_await postLogged(postPath(AuthMode::SignIn), requestBody());
        if (!self || !m_model || !r)
            co_return;
        if (!r->isSuccess()) {
            logFailedStatus(*r);
            setState(false, QStringLiteral("Register OK but Login Failed."));
            co_return;
        }
        setState(false, QStringLiteral("Register & Login Done"));
    }
    // A reset signs nobody in: the sheet stays open with its OK message and the typed inputs.
    if (mode == AuthMode::ResetPassword)
        co_return;
    if (!carriesTokens(*r)) {
        // A success without the token pair cannot sign anybody in.
        logger().error(
            QVariantList{QStringLiteral("sign-in answer without tokens"), redactQuery(r->path), r->statusCode});
        setState(false, l10n::text("fail") + QLatin1Char(' ') + resperr(*r));
        co_return;
    }
    co_await finishSignIn(r->data.toObject(), kSubmitPauseMs);
}

QCoro::Task<> AuthSheet::finishSignIn(QJsonObject answer, int pauseMs)
{
    const QPointer<AuthSheet> self(this);
    if (!m_model)
        co_return;
    // The token pair is kept apart from the user record, which is read and
    // logged in many places; the record keeps everything else.
    QJsonObject tokens;
    // take() removes each key from the answer as it copies it, so this has to come before the
    // answer is stored as the user record.
    for (const QString &key : {QStringLiteral("access_token"), QStringLiteral("refresh_token")})
        tokens.insert(key, answer.take(key));
    // An answer that is no user record still signs in, because the tokens are stored either way.
    // The warning lists just the keys of the answer, not their values.
    if (isUserRecord(answer))
        m_model->setUserInfo(answer);
    else
        logger().warning(QVariantList{QStringLiteral("sign-in answer is not a user record, stored record kept"),
                                      QStringList(answer.keys()).join(QLatin1Char(','))});
    m_model->setUserJWT(tokens);
    // Started after the record and the tokens are stored, so that the node list is requested for
    // the new account. It is not awaited, so a slow request does not hold the sheet open; it gets
    // the model pointer and does not depend on the sheet.
    detach(QStringLiteral("refresh after sign-in"), refreshAfterSignIn(m_model));
    co_await QCoro::sleepFor(std::chrono::milliseconds(pauseMs));
    // Cleared even when the sheet is gone, because the inputs outlive it and the password would
    // reappear at the next opening. The e-mail and the PIN are kept.
    authInputs().password.clear();
    if (!self)
        co_return;
    // The password was cleared behind setPassword(), so the signal is sent here to empty the field
    // on the screen.
    Q_EMIT changed();
    // Copied first, because close() emits closeRequested() and its handlers may dispose of the
    // sheet; nothing of the sheet is read afterwards.
    const QString message = m_message;
    close();
    dialogService().showNotice(message);
}

QCoro::Task<> AuthSheet::requestPinTask()
{
    // While the countdown blocks, no further PIN is requested, even from a newly opened sheet.
    if (m_busy || !m_model || PinCountdown::of(*m_model).blocked())
        co_return;
    const AuthInputs &in = authInputs();
    if (in.email.isEmpty()) {
        setState(false, l10n::text("inputenought"));
        co_return;
    }
    const QPointer<AuthSheet> self(this);
    const QPointer<DataModel> model = m_model;
    // A copy, since the field can be edited during the wait and the final message has to name the
    // address that was used.
    const QString typed = in.email;
    setState(true, l10n::text("send") + QStringLiteral(" Pin ") + typed);
    logAnalyticsEvent(*model, QStringLiteral("send_pin_code"),
                      {{QStringLiteral("method"), modeTitle()}, {QStringLiteral("email"), typed}});
    // Every mode other than sign-up takes the reset path; the PIN button is not visible when
    // signing in.
    const QString path =
        QLatin1String(authMode() == AuthMode::SignUp ? kSignUpPinPath : kResetPinPath) + pathValue(typed);
    const QJsonObject body{{QStringLiteral("email"), typed.trimmed()}};
    const std::optional<HttpResponse> r = co_await postLogged(path, body);
    if (!r)
        co_return;
    // The countdown starts on success alone, so a failed request can be repeated at once. It needs
    // the model but not the sheet, so it also starts if the sheet was closed during the request.
    if (r->isSuccess()) {
        if (model)
            PinCountdown::of(*model).start(PinCountdown::kPinCooldownSecs);
        if (self)
            setState(false, l10n::text("check_inbox_or_trashbox") + QStringLiteral(" : ") + typed);
        co_return;
    }
    if (self)
        setState(false, failText(*r));
    logFailedStatus(*r);
}

} // namespace qx

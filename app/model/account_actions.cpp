// logined, loginlogout and referCode.
#include "account_actions.h"

#include "app_globals.h"
#include "data_model.h"
#include "dialog_service.h"
#include "display_helpers.h"
#include "l10n/localizations.h"
#include "logger/logger.h"
#include "platform/identity_google.h"
#include "platform/seams.h"
#include "platform/task_group.h"
#include "service_error_text.h"
#include "tunnel_reactions.h"
#include "usage_reports.h"

#include <QPointer>
#include <QRegularExpression>

namespace qx {

namespace {
// Runs the sign-out and referral flows as coroutines on a DataModel passed by reference. Each
// keeps a QPointer to the model and tests it after a request or dialog, because the model can be
// destroyed while the coroutine is suspended. The referral flow passes logined() first, then goes
// through dialog, request, record fetch and closing alert. The sign-out tells the service first
// and then clears the local state, and both fetch the user record again before they notify the
// listeners.
constexpr auto kLogoutPath = "/user/logout/";
constexpr auto kReferCodePath = "/user/refercode/";
constexpr double kBytesPerGiB = 1024.0 * 1024.0 * 1024.0;
} // namespace

QString mustSignInText() { return QStringLiteral("Must ") + l10n::text("sign_in") + QStringLiteral(" First"); }

// Divides by 1024³ and rounds to one decimal, so 1610612736 bytes give "1.5 GB" and 10 MiB already
// shows as "0.0 GB".
QString gigabytesText(qint64 bytes)
{
    return QString::number(double(bytes) / kBytesPerGiB, 'f', 1) + QStringLiteral(" GB");
}

QCoro::Task<bool> logined(DataModel &model)
{
    // A missing key reads as undefined and a JSON null as null; both count as no referer. Any
    // other value counts as one, even an empty text.
    const QJsonValue referer = model.userInfo().value(QStringLiteral("referer"));
    const bool noReferer = referer.isUndefined() || referer.isNull();
    if (noReferer && model.accountType() != Account::Type::NotLogin)
        co_return true;
    dialogService().showNotice(mustSignInText());
    co_return false;
}

QCoro::Task<> loginlogout(DataModel &model)
{
    const QPointer<DataModel> self(&model);
    if (model.accountType() == Account::Type::NotLogin) {
        // Set before the notification, so that a listener rebuilding on it already finds the
        // request.
        globals().isAuthShow = true;
        model.notifyListeners();
        co_return;
    }
    // Logged before do_logout(), while the model still describes the account that is leaving.
    logAnalyticsEvent(model, QStringLiteral("logout"));
    if (seams::platform() == OsPlatform::Android)
        startGoogleSignOut();
    else if (isApple())
        logger().info(QStringLiteral("TODO apple.signout()"));

    try {
        const HttpResponse r = co_await model.getDio().get(QLatin1String(kLogoutPath));
        logger().trace(r.logEntry());
        if (!r.isSuccess())
            logger().error(QStringLiteral("server response failed: ") + QString::number(r.statusCode));
    } catch (const HttpFailure &f) {
        // The local sign-out happens whatever the service said.
        logger().error(f.logEntry(QStringLiteral("logout")));
    }
    if (!self)
        co_return;
    model.do_logout();
    // The notification waits for this fetch, so the screens it redraws read the new record. The
    // pointer is tested again because the fetch can suspend.
    co_await model.update_userInfo();
    if (self)
        model.notifyListeners();
}

// Both the sign-out and the account deletion call this and go on without its result.
void startGoogleSignOut() { detach(QStringLiteral("Google sign-out"), googleSignIn().signOut()); }

QCoro::Task<> referCode(DataModel &model)
{
    const QPointer<DataModel> self(&model);
    if (!co_await logined(model))
        co_return;

    TextInputRequest request;
    request.title = l10n::text("moretraff_title");
    request.message = l10n::text("refercode_tip");
    request.hint = QStringLiteral("Ex: 000900");
    request.pattern = QLatin1String(kReferCodeInputPattern);
    request.invalidText = QStringLiteral("Not OK");
    request.okLabel = l10n::text("ok");
    request.cancelLabel = l10n::text("cancel");
    request.systemStyle = isApple();
    request.buttonColour = request.systemStyle ? 0 : kAdaptiveDialogButtonColour;

    const std::optional<QString> answer = co_await dialogService().textInput(request);
    if (!self || !answer)
        co_return;
    const QString code = *answer;
    // Letters are allowed here as well, so whatever passes the dialog's digit pattern passes too:
    // "000900" matches both, "AB12cd" only this one.
    if (!QRegularExpression(QLatin1String(kReferCodeSubmitPattern)).match(code).hasMatch())
        co_return;
    logAnalyticsEvent(model, QStringLiteral("refer_code"),
                      {{QStringLiteral("method"), QStringLiteral("refer")}, {QStringLiteral("refer_id"), code}});

    // Stays empty when the request throws. Below, that tells a transport failure, whose text is
    // already set, from a refusal, whose text comes from the answer.
    std::optional<HttpResponse> response;
    QString failure;
    try {
        const QJsonObject body{{QStringLiteral("refer_id"), code}};
        response = co_await model.getDio().post(QLatin1String(kReferCodePath), body);
    } catch (const HttpFailure &f) {
        logger().error(f.logEntry(QStringLiteral("refercode")));
        failure = transportFailureText(f);
    }
    if (!self)
        co_return;
    // In the system style buttonColour is 0, which must not be taken for a real colour, so no
    // colour is passed at all.
    const std::optional<quint32> colour =
        request.systemStyle ? std::nullopt : std::optional<quint32>(request.buttonColour);
    if (!response || !response->isSuccess()) {
        if (response) {
            logger().error(QStringLiteral("server response failed: ") + QString::number(response->statusCode));
            failure = resperr(*response);
        }
        co_await alertService().showAlert(l10n::text("fail"), failure, l10n::text("ok"), QString(), colour);
        co_return;
    }
    logger().debug(response->logEntry());
    // Fetched before the message is built, so that the limit shown is the one after the code was
    // accepted.
    co_await model.update_userInfo();
    if (!self)
        co_return;
    model.notifyListeners();
    const QStringList limit{gigabytesText(model.limitThismonth())};
    const QString message = l10n::message("traff_limit_monthly", limit);
    co_await alertService().showAlert(l10n::text("tip"), message, l10n::text("ok"), QString(), colour);
}

} // namespace qx

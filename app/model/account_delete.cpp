// The account deletion flow and its dialog.
#include "account_delete.h"

#include "account_actions.h"
#include "app_globals.h"
#include "data_model.h"
#include "dialog_service.h"
#include "l10n/localizations.h"
#include "logger/logger.h"
#include "pin_countdown.h"
#include "platform/task_group.h"
#include "service_error_text.h"
#include "usage_reports.h"

namespace qx {

namespace {
// Runs the account deletion in two layers. deleteAccount() reports the attempt, checks the
// authorisation, opens the dialog and awaits it; DeleteAccountDialog requests the PIN and, on
// confirm, posts the deletion and signs out locally. They meet in accountDeleted(), which the
// dialog sets before it closes and deleteAccount() reads before releasing the dialog. The e-mail
// captured when the dialog is built is what the input is compared with and what its requests send.
// Model and dialog are watched through QPointers, since either can vanish during a request.
constexpr auto kDeletePinPath = "/user/delaccountpre/?email=";
constexpr auto kDeletePath = "/user/delaccount/";
constexpr auto kDeleteReportPath = "/logdelete/";

QString accountEmailOf(const DataModel &model) { return UserRecord::fromJson(model.userInfo()).emailText(); }

QVariantMap deleteEventParameters(const QString &email)
{
    return {{QStringLiteral("method"), QStringLiteral("delete")}, {QStringLiteral("email"), email}};
}

// Fetches the user record in the background after a deletion.
QCoro::Task<> refreshUserRecord(QPointer<DataModel> model)
{
    // The pointer is a by-value parameter, so it lives in the coroutine's own frame and the fetch
    // does not depend on the dialog that started it.
    if (model)
        co_await model->update_userInfo();
}
} // namespace

DeleteAccountDialog::DeleteAccountDialog(DataModel &model, QObject *parent)
    : QObject(parent)
    , m_model(&model)
    , m_accountEmail(accountEmailOf(model))
{
    // Passes the countdown's changes on as the dialog's own, because pinButtonText notifies
    // through changed() and would otherwise stand still while the countdown runs.
    connect(&PinCountdown::of(model), &PinCountdown::changed, this, &DeleteAccountDialog::changed);
}

QString DeleteAccountDialog::title() const
{
    return l10n::text("delete") + QStringLiteral(": ") + m_accountEmail + QStringLiteral(" ?");
}

void DeleteAccountDialog::setEmailInput(const QString &text)
{
    m_emailInput = text;
    Q_EMIT changed();
}

QString DeleteAccountDialog::emailMessage() const
{
    // The comparison is exact: a difference in case or a trailing space keeps the message visible,
    // and sendPinTask() and confirmTask() refuse the same input.
    return m_emailInput == m_accountEmail ? QString() : m_accountEmail;
}

void DeleteAccountDialog::setPinInput(const QString &text)
{
    m_pinInput = text;
    Q_EMIT changed();
}

QString DeleteAccountDialog::pinButtonText() const
{
    return m_model ? PinCountdown::of(*m_model).buttonText() : QString();
}

void DeleteAccountDialog::sendPin() { detach(QStringLiteral("deletion PIN"), sendPinTask()); }
void DeleteAccountDialog::confirm() { detach(QStringLiteral("deletion"), confirmTask()); }
void DeleteAccountDialog::cancel() { close(); }

void DeleteAccountDialog::close()
{
    // Lets closeRequested() go out once at most, for instance when cancel() follows a finished
    // deletion.
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT closeRequested();
}

void DeleteAccountDialog::setBusyStatus(bool busy, const QString &status)
{
    m_busy = busy;
    m_status = status;
    Q_EMIT changed();
}

QCoro::Task<> DeleteAccountDialog::sendPinTask()
{
    // Busy is raised before the first suspension, so a second press during the request ends here;
    // after a success the countdown takes over that role.
    if (!m_model || m_busy || PinCountdown::of(*m_model).blocked() || m_emailInput != m_accountEmail)
        co_return;
    // The dialog may be gone when the request returns. What is needed afterwards is therefore
    // copied into locals, and members are touched only once self has been tested.
    const QPointer<DeleteAccountDialog> self(this);
    const QPointer<DataModel> model = m_model;
    const QString email = m_accountEmail;
    setBusyStatus(true, l10n::text("send") + QStringLiteral(" Pin ") + email);

    std::optional<HttpResponse> r;
    QString failure;
    try {
        const QJsonObject body{{QStringLiteral("email"), email}};
        r = co_await model->getDio().post(QLatin1String(kDeletePinPath) + pathValue(email), body);
        logger().trace(r->logEntry());
    } catch (const HttpFailure &f) {
        logger().error(f.logEntry(QStringLiteral("delaccountpre")));
        failure = transportFailureText(f);
    }
    // An empty r means that the request threw and failure already holds the transport text.
    if (r && r->isSuccess()) {
        // The countdown belongs to the model and runs on without the dialog.
        if (model)
            PinCountdown::of(*model).start(PinCountdown::kPinCooldownSecs);
        if (self)
            setBusyStatus(false, l10n::text("ok") + QLatin1Char(' ') + email + QStringLiteral(" :\n")
                                     + l10n::text("check_inbox_or_trashbox"));
        co_return;
    }
    if (r) {
        logger().error(QStringLiteral("server response failed: ") + QString::number(r->statusCode));
        failure = l10n::text("fail") + QLatin1Char(' ') + resperr(*r);
    }
    // Busy has to fall after a failure too; left raised, it would make the guard at the top refuse
    // every later press.
    if (self)
        setBusyStatus(false, failure);
}

QCoro::Task<> DeleteAccountDialog::confirmTask()
{
    if (!m_model)
        co_return;
    const QPointer<DeleteAccountDialog> self(this);
    const QPointer<DataModel> model = m_model;
    bool usable = false;
    try {
        // Checked again although deleteAccount() did so before opening the dialog, which may have
        // been on screen for a long time since.
        usable = co_await model->ensureAuth();
    } catch (const HttpFailure &f) {
        logger().error(f.logEntry(QStringLiteral("ensureAuth")));
        if (self)
            setBusyStatus(false, transportFailureText(f));
        co_return;
    }
    // self is tested first because m_emailInput belongs to the dialog. The input is compared after
    // the wait, so the text as it stands now decides, not the text at the time of the press.
    if (!self || !model || !usable || m_emailInput != m_accountEmail)
        co_return;
    const QString email = m_accountEmail;
    logAnalyticsEvent(*model, QStringLiteral("delete_account"), deleteEventParameters(email));

    std::optional<HttpResponse> r;
    QString failure;
    try {
        // The PIN is trimmed, so " 1234 " is sent as "1234"; the e-mail needs no trimming, as it
        // comes from the account.
        const QJsonObject body{{QStringLiteral("email"), email}, {QStringLiteral("token"), m_pinInput.trimmed()}};
        r = co_await model->getDio().post(QLatin1String(kDeletePath), body);
        logger().trace(r->logEntry());
    } catch (const HttpFailure &f) {
        logger().error(f.logEntry(QStringLiteral("delaccount")));
        failure = transportFailureText(f);
    }
    if (!self || !model)
        co_return;
    if (r && r->isSuccess()) {
        // Order matters: the flag and the local sign-out come before close(), because closing lets
        // deleteAccount() go on, read the flag and redraw the screens.
        m_accountDeleted = true;
        model->do_logout();
        startGoogleSignOut();
        close();
        // Detached with the local model pointer, since the dialog is due for deletion once it has
        // closed.
        detach(QStringLiteral("refresh user record"), refreshUserRecord(model));
        co_return;
    }
    if (r) {
        logger().error(QStringLiteral("server response failed: ") + QString::number(r->statusCode));
        failure = l10n::text("fail") + QLatin1Char(' ') + resperr(*r);
    }
    setBusyStatus(false, failure);
}

QCoro::Task<> deleteAccount(DataModel &model)
{
    const QPointer<DataModel> self(&model);
    const QString email = accountEmailOf(model);
    // This report and the event below go out when the flow starts, so they count attempts,
    // including those cancelled later; confirmTask() logs its own event under another name.
    sendUsageReport(model, QLatin1String(kDeleteReportPath) + pathValue(model.flavourId()) + QLatin1Char('/')
                               + pathValue(globals().packageInfo.version) + QStringLiteral("/?deviceid=")
                               + pathValue(email));
    logAnalyticsEvent(model, QStringLiteral("account_delete"), deleteEventParameters(email));
    bool usable = false;
    try {
        usable = co_await model.ensureAuth();
    } catch (const HttpFailure &f) {
        logger().error(f.logEntry(QStringLiteral("ensureAuth")));
        if (self)
            dialogService().showNotice(transportFailureText(f));
        co_return;
    }
    if (!self || !usable)
        co_return;
    // Created without a parent, so this function must release it.
    auto *dialog = new DeleteAccountDialog(model);
    co_await dialogService().openDeleteAccountDialog(dialog);
    const bool deleted = dialog->accountDeleted();
    // deleteLater() rather than delete: closeRequested() is emitted from inside confirmTask(),
    // which may still be running on this object.
    dialog->deleteLater();
    if (!self || !deleted)
        co_return;
    // The screens still show the deleted account: draw them signed out.
    model.notifyListeners();
    dialogService().showNotice(l10n::text("ok"));
}

} // namespace qx

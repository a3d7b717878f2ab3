// The home page texts: the status and account titles, the note, and what
// the action of a title does.
#include "home_controller.h"
#include "home_controller_parts.h"

#include "logger/logger.h"
#include "model/account_controller.h"
#include "model/data_model.h"
#include "model/display_helpers.h"
#include "model/ip_place.h"
#include "platform/task_group.h"

namespace qx {

using namespace home;
using zephyx::ZephyxVpnState;

namespace {
// Composes the home page's titles, action labels and note, and carries out what a title's action
// stands for. Titles and actions travel through QML as localized text and come back to actionIcon
// and titleAction, which compare them with the same localized strings. A label added or changed in
// one place therefore needs its match in the others. Refreshes run detached, and those started
// through detachThenNotify tell the model's listeners when they finish.
QString addressOf(const QJsonObject &ipInfo) { return IpPlace::fromJson(ipInfo).ip.text; }

// Starts an operation detached; tells the model's listeners once it is done.
void detachThenNotify(QString label, QCoro::Task<> task, QPointer<DataModel> model)
{
    // Task and pointer are passed as parameters, because a coroutine keeps its parameters in its
    // own frame while the captures of this temporary lambda would be gone after the first
    // suspension.
    detach(std::move(label), [](QCoro::Task<> inner, QPointer<DataModel> m) -> QCoro::Task<> {
        co_await std::move(inner);
        // The model may have been destroyed while the task was running. If the task throws, this
        // point is not reached and no one is notified.
        if (m)
            m->notifyListeners();
    }(std::move(task), std::move(model)));
}
} // namespace

Account::Type HomeController::accountType() const { return model() ? model()->accountType() : Account::Type::NotLogin; }

// ---- home page texts -----------------------------------------------------------

QString HomeController::statusTitle() const
{
    QString state = model() ? zephyx::name(model()->zephyxVpnState()) : QStringLiteral("disconnected");
    // A failed tunnel is shown as disconnected. The replacement looks for lower case, so it comes
    // before capitalize.
    state.replace(QLatin1String("error"), QLatin1String("disconnected"));
    return localized("vpn_statics") + QStringLiteral(": ") + capitalize(state);
}

QString HomeController::accountTitle() const
{
    return accountType() == Account::Type::VIP ? localized("tip") : localized("moretraff_title");
}

QString HomeController::accountAction() const
{
    // The order of the kinds matters to titleAction too: VIP accounts get the address lookup,
    // signed-out users the sign-in, and the remaining kinds the share action.
    switch (accountType()) {
    case Account::Type::VIP: return localized("ip_info");
    case Account::Type::NotLogin: return localized("sign_in");
    default: return localized("share_app");
    }
}

QString HomeController::noteText() const
{
    auto *m = model();
    if (!m)
        return QString();
    const AccountStatus account = m->accountStatus();
    const QString type = account.typeText();
    // While connected the note describes the account and its server groups; in other states it
    // describes the user's address and what to do next.
    if (m->zephyxVpnState() == ZephyxVpnState::connected) {
        return localized("vpn_connected") + QStringLiteral(", ") + l10n::message("user_type", {type})
               + QStringLiteral(", ") + localized("allow_server_type") + QStringLiteral(": ")
               + account.allowServerGroupList().join(QStringLiteral(", "));
    }
    const IpPlace ip = IpPlace::fromJson(m->IPInfo());
    QString text = localized("your_ip") + QLatin1Char(' ') + ip.ip.orIfMissing(QString()) + QStringLiteral(":\n")
                   + ip.country.orIfMissing(QStringLiteral("unknow country")) + QLatin1Char(' ')
                   + ip.subdivisions.orIfMissing(QString()) + QLatin1Char(' ')
                   + ip.city.orIfMissing(QStringLiteral("unknow city")) + QLatin1Char('\n');
    // The three conditions belong together: a VIP account, an address outside CN or a chosen
    // server each lead to the setup hint instead.
    if (!account.isVIP() && ip.countryCode.text == QLatin1String("CN")
        && m->selectedIPMask() == QLatin1String(kNoSelectionMask))
        text += localized("ban_mainland_ip");
    else
        text += m->connection().vpn().setupHint();
    return text;
}

QString HomeController::actionIcon(const QString &actionText) const
{
    if (actionText == localized("share_app"))
        return QStringLiteral("share");
    if (actionText == localized("sign_in"))
        return QStringLiteral("login");
    // Any text that is neither share nor sign-in gets this icon, the address lookup included.
    return QStringLiteral("refresh");
}

void HomeController::titleAction(const QString &title, const QString &actionText)
{
    // Held as a QPointer because the refreshes outlive this call.
    QPointer<DataModel> m = model();
    if (!m)
        return;
    // Tested by prefix because statusTitle appends the state, as in "<vpn_statics>: Connected".
    // Titles are tested before action texts, so a matching title wins whatever its action says.
    if (title.startsWith(localized("vpn_statics"))) {
        detachThenNotify(QStringLiteral("update_userInfo"), m->update_userInfo(), m);
    } else if (title == localized("server_list")) {
        detachThenNotify(QStringLiteral("update_nodeList"), m->update_nodeList(), m);
    } else if (title == localized("latest_server")) {
        // Emptying the recent servers takes effect at once, so the listeners are told directly
        // without a task.
        m->setNodeLatest({});
        m->notifyListeners();
    } else if (actionText == localized("sign_in")) {
        if (account())
            account()->loginlogout();
    } else if (actionText == localized("share_app")) {
        if (account())
            account()->shareApp();
    } else if (actionText == localized("ip_info")) {
        // The old address is logged before the lookup can replace it.
        logger().info(QStringLiteral("old: ") + addressOf(m->IPInfo()));
        detach(QStringLiteral("update_IPInfo"), [](QPointer<DataModel> m) -> QCoro::Task<> {
            co_await m->update_IPInfo();
            // Checked again after the wait, since the model may be gone by then.
            if (m)
                logger().info(QStringLiteral("new: ") + addressOf(m->IPInfo()));
        }(m));
    }
}

} // namespace qx

// The home page texts: the status and account titles, the note, and what
// the action of a title does.
#include "home_controller.h"
#include "home_controller_parts.h"

#include "logger/logger.h"
#include "model/account_controller.h"
#include "model/data_model.h"
#include "model/display_helpers.h"
#include "model/task_group.h"
#include "platform/seams.h"

namespace qx {

using namespace home;
using zephyx::ZephyxVpnState;

// ---- home page texts -----------------------------------------------------------

QString HomeController::statusTitle() const
{
    QString state = model() ? zephyx::name(model()->zephyxVpnState()) : QStringLiteral("disconnected");
    state.replace(QLatin1String("error"), QLatin1String("disconnected"));
    return localized("vpn_statics") + QStringLiteral(": ") + capitalize(state);
}

QString HomeController::accountTitle() const
{
    return model() && model()->_serviceType() == QLatin1String("VIP") ? localized("tip") : localized("moretraff_title");
}

QString HomeController::accountAction() const
{
    const QString type = model() ? model()->_serviceType() : QStringLiteral("NotLogin");
    if (type == QLatin1String("VIP"))
        return localized("ip_info");
    return type == QLatin1String("NotLogin") ? localized("sign_in") : localized("share_app");
}

QString HomeController::noteText() const
{
    auto *m = model();
    if (!m)
        return QString();
    const QString type = m->_serviceType();
    if (m->zephyxVpnState() == ZephyxVpnState::connected) {
        return localized("vpn_connected") + QStringLiteral(", ") + l10n::message("user_type", {type})
               + QStringLiteral(", ") + localized("allow_server_type") + QStringLiteral(": ")
               + m->allowServerGroupList().join(QStringLiteral(", "));
    }
    const QJsonObject ip = m->IPInfo();
    const auto orText = [&](const char *key, const QString &fallback) {
        return ip.contains(QLatin1String(key)) ? ip.value(QLatin1String(key)).toVariant().toString() : fallback;
    };
    QString text = localized("your_ip") + QLatin1Char(' ') + orText("ip", QString()) + QStringLiteral(":\n")
                   + orText("country", QStringLiteral("unknow country")) + QLatin1Char(' ')
                   + orText("subdivisions", QString()) + QLatin1Char(' ')
                   + orText("city", QStringLiteral("unknow city")) + QLatin1Char('\n');
    const auto platform = seams::platform();
    if (type != QLatin1String("VIP") && member(ip, "countrycode") == QLatin1String("CN")
        && m->selectedIPMask() == QLatin1String(kNoSelectionMask))
        text += localized("ban_mainland_ip");
    else if (platform == OsPlatform::Windows)
        text +=
            QStringLiteral("CONNECT the [auto.vpn.**] VPN item in System-Network-Setting MANUALLY if window pops up.");
    else if (platform == OsPlatform::Linux)
        text += QStringLiteral("Make sure network-manager strongswan is INSTALLED.");
    return text;
}

QString HomeController::actionIcon(const QString &actionText) const
{
    if (actionText == localized("share_app"))
        return QStringLiteral("share");
    if (actionText == localized("sign_in"))
        return QStringLiteral("login");
    return QStringLiteral("refresh");
}

void HomeController::titleAction(const QString &title, const QString &actionText)
{
    QPointer<DataModel> m = model();
    if (!m)
        return;
    if (title.startsWith(localized("vpn_statics"))) {
        guarded(QStringLiteral("update_userInfo"), m->update_userInfo(), m);
    } else if (title == localized("server_list")) {
        guarded(QStringLiteral("update_nodeList"), m->update_nodeList(), m);
    } else if (title == localized("latest_server")) {
        m->setNodeLatest({});
        m->notifyListeners();
    } else if (actionText == localized("sign_in")) {
        account()->loginlogout();
    } else if (actionText == localized("share_app")) {
        account()->shareApp();
    } else if (actionText == localized("ip_info")) {
        logger().info(QStringLiteral("old: ") + member(m->IPInfo(), "ip"));
        detach(QStringLiteral("update_IPInfo"), [](QPointer<DataModel> m) -> QCoro::Task<> {
            co_await m->update_IPInfo();
            if (m)
                logger().info(QStringLiteral("new: ") + member(m->IPInfo(), "ip"));
        }(m));
    }
}

} // namespace qx

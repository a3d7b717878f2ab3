// The connection card: its lines, the switch and the quota check while
// connected.
#include "home_controller.h"
#include "home_controller_parts.h"

#include "home_card_rules.h"

#include "model/data_model.h"
#include "model/task_group.h"

namespace qx {

using namespace home;
using zephyx::ZephyxVpnState;

// ---- connection card -------------------------------------------------------------

QVariantMap HomeController::runningState() const
{
    auto *m = model();
    if (!m)
        return {};
    const auto state = m->zephyxVpnState();
    const QString mask = m->selectedIPMask();
    return {
        {QStringLiteral("line1"), m->nodeList().isEmpty() ? localized("vpn_preparing") : mask},
        {QStringLiteral("line2"),
         mask == QLatin1String(kNoSelectionMask) ? localized("ban_mainland_ip") : m->selectedLocation()},
        {QStringLiteral("on"), m->isVpnOn()},
        {QStringLiteral("connecting"), state == ZephyxVpnState::connecting},
        {QStringLiteral("connected"), state == ZephyxVpnState::connected},
        {QStringLiteral("disconnected"), state == ZephyxVpnState::disconnected},
        {QStringLiteral("status"),
         state == ZephyxVpnState::disconnected ? localized("tap_to_switch") : m->vpnStatusString()},
        {QStringLiteral("flag"), flagSource(m->selectedItem())},
    };
}

void HomeController::toggleVpn()
{
    if (auto *m = model())
        detach(QStringLiteral("toggleVpn"), m->toggleVpn());
}

void HomeController::runningTick()
{
    if (auto *m = model())
        m->connection().checkQuotaWhileConnected();
}

} // namespace qx

// The connection card: its lines, the switch, the once-a-second redraw and
// the quota check while connected.
#include "home_controller.h"
#include "home_controller_parts.h"

#include "home_card_rules.h"

#include "model/data_model.h"
#include "platform/task_group.h"

namespace qx {

using namespace home;
using zephyx::ZephyxVpnState;

// Builds the connection card from the tunnel state and the selected server, and forwards the
// switch and the timer to the model's connection. The card is made anew at each read and not
// cached; connectionChanged is what makes QML read it again. Without a model the card is empty and
// the switch does nothing.
ConnectionStatus HomeController::connection() const
{
    auto *m = model();
    if (!m)
        return {};
    const ConnectionController &connection = m->connection();
    const NodeSelection &nodes = m->nodes();
    const auto state = connection.state();
    const QString mask = nodes.selectedIPMask();
    ConnectionStatus s;
    s.line1 = !nodes.hasNodes() ? localized("vpn_preparing") : mask;
    s.line2 = mask == QLatin1String(kNoSelectionMask) ? localized("ban_mainland_ip") : nodes.selectedLocation();
    s.state = Tunnel::of(state);
    s.on = connection.isVpnOn();
    // The other states, errors included, take their text from the connection.
    s.status = state == ZephyxVpnState::disconnected ? localized("tap_to_switch") : connection.vpnStatusString();
    s.flag = flagSource(Node::fromJson(nodes.selected()));
    return s;
}

void HomeController::toggleVpn()
{
    if (auto *m = model())
        detach(QStringLiteral("toggleVpn"), m->connection().toggleVpn());
}

void HomeController::runningTick()
{
    ++m_tick;
    // Notifies both tick and connection, so a running time text is redrawn even when the state is
    // unchanged.
    Q_EMIT connectionChanged();
    if (auto *m = model())
        m->connection().checkQuotaWhileConnected();
}

} // namespace qx

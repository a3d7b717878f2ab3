// The Linux backend's state stream: NetworkManager's signals on the system
// bus ask the one state poller for a fresh look.
#include "zephyx_vpn_linux.h"

#include "state_poller.h"

#include "logger/logger.h"

#include <QDBusConnection>

namespace zephyx {

namespace {
constexpr auto kNmService = "org.freedesktop.NetworkManager";
constexpr auto kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr auto kVpnConnectionInterface = "org.freedesktop.NetworkManager.VPN.Connection";

// Property changes that can mean a change of our tunnel: NetworkManager's
// list of active connections and the states of active and VPN connections.
// (Addresses, routes, statistics and the like would only start more polls.)
bool concernsConnections(const QString &interface, const QVariantMap &changed)
{
    // The property name depends on the interface: "State" counts for the manager and for an active
    // connection, "VpnState" for a VPN connection. A change of "Devices" alone on the manager
    // gives false.
    if (interface == QLatin1String("org.freedesktop.NetworkManager"))
        return changed.contains(QStringLiteral("ActiveConnections")) || changed.contains(QStringLiteral("State"));
    if (interface == QLatin1String("org.freedesktop.NetworkManager.Connection.Active"))
        return changed.contains(QStringLiteral("State"));
    if (interface == QLatin1String(kVpnConnectionInterface))
        return changed.contains(QStringLiteral("VpnState"));
    return false;
}

// Qt returns the same connection for the same name, so stopListening() reaches the matches that
// startListening() made. Closing it leaves Qt's shared systemBus() connection alone.
QDBusConnection nmBus()
{
    return QDBusConnection::connectToBus(QDBusConnection::SystemBus,
                                         QLatin1String(ZephyxVpnLinuxPlugin::kBusConnectionName));
}
} // namespace

// Runs when the stream gets its first listener. m_listening is set only once both signals are
// connected, so a partial start counts as none.
void ZephyxVpnLinuxPlugin::startListening()
{
    QDBusConnection bus = nmBus();
    // The empty path accepts signals from all of the service's objects, as each active connection
    // has a path of its own. The slots are looked up by their text at run time: a handler whose
    // signature changes makes connect() return false, not the build fail.
    const bool ok = bus.isConnected()
                    && bus.connect(QLatin1String(kNmService), QString(), QLatin1String(kPropertiesInterface),
                                   QStringLiteral("PropertiesChanged"), this,
                                   SLOT(onNmPropertiesChanged(QString, QVariantMap, QStringList)))
                    && bus.connect(QLatin1String(kNmService), QString(), QLatin1String(kVpnConnectionInterface),
                                   QStringLiteral("VpnStateChanged"), this, SLOT(onNmVpnStateChanged(uint, uint)));
    if (!ok) {
        qx::logger().error(QVariantList{QStringLiteral("NetworkManager unreachable"), bus.lastError().message()});
        // Gives up the name, so a first match that succeeded before the second failed goes with
        // the connection once bus leaves scope.
        QDBusConnection::disconnectFromBus(QLatin1String(kBusConnectionName));
        return;
    }
    m_listening = true;
    // Signals tell of changes alone, so the new listener gets the present state from this poll.
    m_poller->request();
}

void ZephyxVpnLinuxPlugin::stopListening()
{
    // The destructor calls this too, perhaps after the last listener has gone or after a failed
    // start. Without the check, nmBus() would open a connection just to close it.
    if (!m_listening)
        return;
    m_listening = false;
    // Keeps the answer of a running query from the stream; the request() in a later
    // startListening() lifts the stop.
    m_poller->stop();
    QDBusConnection bus = nmBus();
    // Qt finds the match by its arguments, so they must equal those given to connect().
    bus.disconnect(QLatin1String(kNmService), QString(), QLatin1String(kPropertiesInterface),
                   QStringLiteral("PropertiesChanged"), this,
                   SLOT(onNmPropertiesChanged(QString, QVariantMap, QStringList)));
    bus.disconnect(QLatin1String(kNmService), QString(), QLatin1String(kVpnConnectionInterface),
                   QStringLiteral("VpnStateChanged"), this, SLOT(onNmVpnStateChanged(uint, uint)));
    QDBusConnection::disconnectFromBus(QLatin1String(kBusConnectionName));
}

void ZephyxVpnLinuxPlugin::onNmPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                                 const QStringList &)
{
    if (!concernsConnections(interface, changed))
        return;
    qx::logger().debug(
        QStringLiteral("NetworkManager changed %1: %2").arg(interface, changed.keys().join(QStringLiteral(", "))));
    // The signal is just a prompt, and the state comes from the query. A burst is cheap: three
    // signals during one query lead to one further query.
    m_poller->request();
}

// Not filtered by connection, so another VPN's change also starts a poll; the codes are logged and
// the query asks for our profile by name.
void ZephyxVpnLinuxPlugin::onNmVpnStateChanged(uint state, uint reason)
{
    qx::logger().debug(QStringLiteral("NetworkManager VpnStateChanged: %1, reason %2").arg(state).arg(reason));
    m_poller->request();
}

} // namespace zephyx

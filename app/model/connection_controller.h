#pragma once

#include "state.h"
#include "zephyx_vpn_platform_interface.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace qx {

class DataModel;

// The connect control's command and the handling of tunnel states: it
// brings the tunnel up to the selected node through the VPN platform, takes
// it down, stores each state with its reports and analytics events, and
// tells the screens. The stored state itself lives in the model's keys.
class ConnectionController : public QObject {
    Q_OBJECT
public:
    ConnectionController(DataModel &model, zephyx::ZephyxVpnPlatform &vpn, QObject *parent = nullptr);

    zephyx::ZephyxVpnPlatform &vpn() const { return m_vpn; }

    // Connects to the selected node, or disconnects when the stored state is
    // connected or connecting. Done once the request is with the plugin.
    QCoro::Task<> toggleVpn();
    // Stores a tunnel state (or, without one, the plugin's current state)
    // and acts on the transition: reports, analytics, recent nodes, notify.
    QCoro::Task<> update_zephyxVpnState(std::optional<zephyx::ZephyxVpnState> state = std::nullopt);
    // Asks the plugin to take the tunnel down without waiting for it.
    void disconnectDetached();

    zephyx::ZephyxVpnState state() const;
    bool isVpnOn() const;
    // The connection time while connected, the state's name while it
    // changes, otherwise empty.
    QString vpnStatusString() const;
    // Time since the tunnel came up: 00:05:03, 123:00:00; empty before the
    // first connect.
    QString connectDuration() const;

    // While connected, fetches the user record when the model's last check
    // is at least kQuotaCheckMinutes old, so that a used-up quota ends the
    // tunnel. The connection card calls it once a second.
    void checkQuotaWhileConnected();
    static constexpr qint64 kQuotaCheckMinutes = 2;
    static constexpr int kDefaultVpnPort = 9000;

Q_SIGNALS:
    // The stored tunnel state changed.
    void stateChanged();
    // A connect failed; `message` is the text its error dialog shows.
    void connectFailed(const QString &message);

private:
    QCoro::Task<> connectOrExplain(zephyx::ConnectArgs args);
    void logConnectionEvent(const QString &name) const;

    DataModel &m_model;
    zephyx::ZephyxVpnPlatform &m_vpn;
};

} // namespace qx

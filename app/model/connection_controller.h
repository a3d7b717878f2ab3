#pragma once

#include "http_client.h"
#include "state.h"
#include "zephyx_vpn_platform_interface.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace qx {

class Analytics;
class NodeSelection;
class PreferenceStore;

// What the connection asks of the account side of the model: the records
// its reports and analytics events name, the client the reports go out
// with, the CA certificates, the user record's refresh and the screens'
// redraw. DataModel answers it.
class ConnectionAccount {
public:
    virtual ~ConnectionAccount() = default;
    virtual QJsonObject userInfo() const = 0;
    virtual QJsonObject deviceInfo() const = 0;
    // {device_id, package, version, buildNumber} for analytics events.
    virtual QJsonObject deviceInfoMin() const = 0;
    virtual Analytics *analyticsObserver() const = 0;
    virtual HttpClient getDioBase() const = 0;
    virtual QString caCertificate() const = 0;
    virtual QString legacyCaCertificate() const = 0;
    virtual QCoro::Task<> update_userInfo(bool force) = 0;
    virtual QDateTime userInfoCheckTime() const = 0;
    virtual void setUserInfoCheckTime(const QDateTime &t) = 0;
    virtual void notifyListeners() = 0;
};

// The connect control's command and the handling of tunnel states: it
// brings the tunnel up to the selected node through the VPN platform, takes
// it down, keeps each state with its reports and analytics events, and
// tells the screens. It holds the tunnel state, the last error and the
// connect time: read once from the store at start ("zephyxVpnState",
// "charonErrorState", "lasttimeConnected") and written through on change.
class ConnectionController : public QObject {
    Q_OBJECT
public:
    ConnectionController(PreferenceStore &store, NodeSelection &nodes, zephyx::ZephyxVpnPlatform &vpn,
                         ConnectionAccount &account, QObject *parent = nullptr);

    zephyx::ZephyxVpnPlatform &vpn() const { return m_vpn; }

    // Connects to the selected node, or disconnects when the state is
    // connected or connecting. Done once the request is with the plugin.
    QCoro::Task<> toggleVpn();
    // Takes a tunnel state (or, without one, the plugin's current state)
    // and acts on the transition: reports, analytics, recent nodes, notify.
    QCoro::Task<> applyState(std::optional<zephyx::ZephyxVpnState> state = std::nullopt);
    // Asks the plugin to take the tunnel down without waiting for it.
    void disconnectDetached();

    // The held values. The setters write through and neither act nor notify.
    zephyx::ZephyxVpnState state() const { return m_state; }
    void setState(zephyx::ZephyxVpnState state);
    zephyx::CharonErrorState error() const { return m_error; }
    void setError(zephyx::CharonErrorState error);
    // When the tunnel last came up; none before the first connect.
    std::optional<QDateTime> connectedSince() const { return m_connectedSince; }
    void setConnectedSince(const QDateTime &t);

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
    // The tunnel state changed.
    void stateChanged();
    // A connect failed; `message` is the text its error dialog shows.
    void connectFailed(const QString &message);

private:
    QCoro::Task<> connectOrExplain(zephyx::ConnectArgs args);
    void logConnectionEvent(const QString &name) const;
    void sendReport(const QString &path) const;

    PreferenceStore &m_store;
    NodeSelection &m_nodes;
    zephyx::ZephyxVpnPlatform &m_vpn;
    ConnectionAccount &m_account;
    zephyx::ZephyxVpnState m_state = zephyx::ZephyxVpnState::disconnected;
    zephyx::CharonErrorState m_error = zephyx::CharonErrorState::NO_ERROR;
    std::optional<QDateTime> m_connectedSince;
};

} // namespace qx

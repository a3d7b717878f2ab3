#pragma once

#include "account_status.h"
#include "connection_controller.h"
#include "http_client.h"
#include "node_records.h"
#include "node_selection.h"
#include "service_clients.h"
#include "state.h"

#include <QCoroTask>

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace qx {

class Analytics;
class PreferenceStore;

// The one observable model of the application. Its own persisted keys are
// read from the preference store on every read (parsing the stored text
// again only when it changed) and written at once. Writes never notify: the
// operation that changed what the screens show calls notifyListeners() when
// it is done.
//
// It is the face the screens and operations call: the parts behind it are
// real classes that hold their own state, read once from the store at start
// and written through on change (ServiceClients: the tokens; NodeSelection:
// the selection and the recent nodes, and the node list, read when first
// asked for; ConnectionController: the tunnel state, its error and the
// connect time), and the AccountStatus value. The members below forward to them; the parts ask the model back
// only through the narrow views it answers (NodeListSource,
// ConnectionAccount).
class DataModel : public QObject, private NodeListSource, private ConnectionAccount {
    Q_OBJECT
    // Everything the screens read changes only between notifications.
    Q_PROPERTY(QString serviceType READ _serviceType NOTIFY listenersNotified)
    Q_PROPERTY(bool isVIP READ isVIP NOTIFY listenersNotified)
    Q_PROPERTY(QString flavourId READ flavourId CONSTANT)
    Q_PROPERTY(QJsonObject userInfo READ userInfo NOTIFY listenersNotified)
    Q_PROPERTY(QJsonObject IPInfo READ IPInfo NOTIFY listenersNotified)
    Q_PROPERTY(QJsonObject deviceInfo READ deviceInfo NOTIFY listenersNotified)
    Q_PROPERTY(bool themeDark READ themeDark NOTIFY listenersNotified)
    Q_PROPERTY(QString zephyxVpnStateText READ zephyxVpnStateText NOTIFY listenersNotified)
    Q_PROPERTY(QString dayStr READ dayStr NOTIFY listenersNotified)
    Q_PROPERTY(QString monStr READ monStr NOTIFY listenersNotified)
    Q_PROPERTY(QJsonArray nodeLatest READ nodeLatest NOTIFY listenersNotified)
    Q_PROPERTY(QString selectedIPMask READ selectedIPMask NOTIFY listenersNotified)
    Q_PROPERTY(QString selectedLocation READ selectedLocation NOTIFY listenersNotified)
    Q_PROPERTY(QString vpnStatusString READ vpnStatusString NOTIFY listenersNotified)

public:
    // ---- model state and persisted keys -------------------------------------
    // The layers are the composition root's; none is owned.
    DataModel(PreferenceStore *preferences, Analytics *analyticsObserver, zephyx::ZephyxVpnPlatform &vpn,
              QObject *parent = nullptr);
    ~DataModel() override;

    PreferenceStore *preferences() const { return m_preferences; }
    Analytics *analyticsObserver() const override { return m_analytics; }

    // The parts behind this face.
    ServiceClients &serviceClients() const { return *m_service; }
    ConnectionController &connection() const { return *m_connection; }
    NodeSelection &nodes() const { return *m_nodes; }
    // The account type and quotas of the stored user record, now.
    AccountStatus accountStatus() const override;

    // In-memory fields: they start anew in every process.
    QDateTime userInfoCheckTime() const override { return m_userInfoCheckTime; }
    void setUserInfoCheckTime(const QDateTime &t) override { m_userInfoCheckTime = t; }
    QString caCertificate() const override { return m_caCertificate; }
    QString legacyCaCertificate() const override { return m_legacyCaCertificate; }
    void setCaCertificates(const QString &current, const QString &legacy);
    // An interstitial may be shown at the next connect.
    bool showAds() const { return m_showAds; }
    void setShowAds(bool show) { m_showAds = show; }

    Q_INVOKABLE void notifyListeners() override;

    QJsonObject userInfo() const override;
    void setUserInfo(const QJsonObject &v);
    QJsonObject userJWT() const { return m_service->tokens(); }
    void setUserJWT(const QJsonObject &v) { m_service->setTokens(v); }
    QJsonObject deviceInfo() const override;
    void setDeviceInfo(const QJsonObject &v);
    QJsonObject IPInfo() const;
    void setIPInfo(const QJsonObject &v);

    // The stored node list, compact (see NodeRecords). A long stored list
    // is read once the home is on screen: until isNodeListRead(),
    // nodeRecords() reads it on the spot or waits for it.
    NodeRecords nodeRecords() const { return m_nodes->records(); }
    void setNodeRecords(const NodeRecords &records) { m_nodes->setRecords(records); }
    bool isNodeListRead() const { return m_nodes->isListRead(); }
    // Whether the list has any node, without reading a long list for it.
    bool hasNodes() const { return m_nodes->hasNodes(); }
    // The list parsed whole, which takes Qt over a kilobyte a node.
    QJsonArray nodeList() const { return m_nodes->list(); }
    void setNodeList(const QJsonArray &v) { m_nodes->setList(v); }
    QJsonObject selectedItem() const { return m_nodes->selected(); }
    void setSelectedItem(const QJsonObject &v) { m_nodes->setSelected(v); }
    QJsonArray nodeLatest() const { return m_nodes->recent(); }
    void setNodeLatest(const QJsonArray &v) { m_nodes->setRecent(v); } // keeps the first kNodeLatestMax

    zephyx::ZephyxVpnState zephyxVpnState() const { return m_connection->state(); }
    void setZephyxVpnState(zephyx::ZephyxVpnState s) { m_connection->setState(s); }
    QString zephyxVpnStateText() const { return zephyx::textForm(zephyxVpnState()); }
    zephyx::CharonErrorState charonErrorState() const { return m_connection->error(); }
    void setCharonErrorState(zephyx::CharonErrorState e) { m_connection->setError(e); }

    std::optional<QDateTime> lasttimeConnected() const { return m_connection->connectedSince(); }
    void setLasttimeConnected(const QDateTime &t) { m_connection->setConnectedSince(t); }
    QDateTime lasttimeSend() const;
    void setLasttimeSend(const QDateTime &t);
    QDateTime time2rate() const;
    void setTime2rate(const QDateTime &t);
    QDateTime lasttimeShare() const;
    void setLasttimeShare(const QDateTime &t);

    bool themeDark() const;
    int currentTabIndex() const;
    void setCurrentTabIndex(int index);
    int sendPinCooldown() const;
    void setSendPinCooldown(int seconds);

    QString flavourId() const;

    // ---- account status and traffic quotas (AccountStatus) -------------------
    Account::Type accountType() const { return accountStatus().type(); }
    QString _serviceType() const { return accountStatus().typeText(); }
    bool isVIP() const { return accountStatus().isVIP(); }
    QDateTime _VIPExpireTime() const { return accountStatus().vipExpireTime(); }
    qint64 traffThismonth() const { return accountStatus().traffThismonth(); }
    qint64 limitThismonth() const { return accountStatus().limitThismonth(); }
    qint64 traffThisday() const { return accountStatus().traffThisday(); }
    qint64 limitThisday() const { return accountStatus().limitThisday(); }
    double traffThismonthGB() const { return accountStatus().traffThismonthGB(); }
    double limitThismonthGB() const { return accountStatus().limitThismonthGB(); }
    double traffThismonthMB() const { return accountStatus().traffThismonthMB(); }
    double limitThismonthMB() const { return accountStatus().limitThismonthMB(); }
    double traffThisdayMB() const { return accountStatus().traffThisdayMB(); }
    double limitThisdayMB() const { return accountStatus().limitThisdayMB(); }
    bool noQuotaTraffic() const { return accountStatus().noQuotaTraffic(); }
    bool canConnect() const { return accountStatus().canConnect(); }
    QString dayStr() const { return accountStatus().dayStr(); }
    QString monStr() const { return accountStatus().monStr(); }

    // ---- service client, envelope and tokens (ServiceClients) ------------------
    HttpClient getDioBase() const override;
    HttpClient getDio() override;
    QJsonObject api_v1_encrypt(const QJsonObject &body) const;
    QJsonObject api_v1_decrypt(const QJsonObject &body) const;
    static QString RandomString();
    QString _rebuild(const QString &text) const;
    static bool listEquals(const QByteArray &a, const QByteArray &b);
    QCoro::Task<bool> ensureAuth();
    QCoro::Task<bool> update_accessToken();

    // ==== refresh cycle =====================================================
    // The whole cycle; fails with the first failure of its steps.
    QCoro::Task<> update();
    // Fetches the user record; with `force` false, not within 30 minutes of
    // the last fetch.
    QCoro::Task<> update_userInfo(bool force = true) override;
    QCoro::Task<> update_IPInfo();
    // Local sign-out: empties the token pair, keeps only the e-mail.
    void do_logout();
    static constexpr qint64 kUserInfoFreshMinutes = 30;

    // ==== device identity ===================================================
    // {device_id, package, version, buildNumber} for analytics events.
    QJsonObject deviceInfoMin() const override;
    // Collects the device record, stores it and registers it under the time
    // rule; adopts the user record the service returns for a bound device.
    QCoro::Task<> update_deviceInfo();
    static constexpr qint64 kRegisterAgainMinutes = 3;
    static constexpr qint64 kRegisterEveryHours = 720;

    // ---- node list, selection and recent nodes (NodeSelection) ----------------
    QStringList allowServerGroupList() const { return accountStatus().allowServerGroupList(); }
    bool isAllowConect(const QJsonObject &node) const { return accountStatus().allowsNode(node); }
    QString selectedIPMask() const { return m_nodes->selectedIPMask(); }
    QString selectedLocation() const { return m_nodes->selectedLocation(); }
    void insert_nodeLatest(const QJsonObject &node) { m_nodes->insertRecent(node); }
    QCoro::Task<> update_nodeList() { return m_nodes->refresh(); }
    static constexpr int kNodeLatestMax = NodeSelection::kRecentMax;

    // ---- connection controller (ConnectionController) -------------------------
    QCoro::Task<> toggleVpn() { return m_connection->toggleVpn(); }
    QCoro::Task<> update_zephyxVpnState(std::optional<zephyx::ZephyxVpnState> state = std::nullopt)
    {
        return m_connection->applyState(state);
    }
    bool isVpnOn() const { return m_connection->isVpnOn(); }
    QString vpnStatusString() const { return m_connection->vpnStatusString(); }
    QString connectDuration() const { return m_connection->connectDuration(); }

Q_SIGNALS:
    // notifyListeners(): the root view rebuilds the whole interface.
    void listenersNotified();
    // The stored node list has been read (see isNodeListRead()).
    void nodeListRead();

private:
    QJsonObject readObject(const QString &key, const QJsonObject &fallback = {}) const;
    QJsonArray readArray(const QString &key) const;
    void writeJson(const QString &key, const QJsonValue &v);
    // The stored record under `key`, parsed again only when its text changed.
    QJsonValue readJson(const QString &key) const;
    std::optional<QDateTime> readDateTime(const QString &key) const;
    void writeDateTime(const QString &key, const QDateTime &t);

    PreferenceStore *m_preferences;
    // The last text read under each key and what it parsed to: the node list
    // is read at every redraw, and parsing thousands of nodes each time
    // would make every redraw grow with the list.
    struct Parsed {
        QString text;
        QJsonValue value;
    };
    mutable QHash<QString, Parsed> m_parsed;
    Analytics *m_analytics;
    QDateTime m_userInfoCheckTime;
    QString m_caCertificate;
    QString m_legacyCaCertificate;
    bool m_showAds = false;
    ServiceClients *m_service;
    NodeSelection *m_nodes;
    ConnectionController *m_connection;
};

} // namespace qx

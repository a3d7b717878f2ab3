#pragma once

#include "envelope.h"
#include "http_client.h"
#include "state.h"

#include <QCoroTask>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace qx {

class Analytics;
class PreferenceStore;

// The one observable model of the application. Almost all of its state lives
// in the preference store; accessors decode the stored text on every read and
// write at once. Writes never notify: the operation that changed what the
// screens show calls notifyListeners() when it is done.
//
// Operations are implemented by concern in the files beside this one.
class DataModel : public QObject {
    Q_OBJECT
    // Everything the screens read changes only between notifications.
    Q_PROPERTY(QString serviceType READ _serviceType NOTIFY listenersNotified)
    Q_PROPERTY(bool isVIP READ isVIP NOTIFY listenersNotified)
    Q_PROPERTY(QString flavourId READ flavourId CONSTANT)
    Q_PROPERTY(QJsonObject userInfo READ userInfo NOTIFY listenersNotified)
    Q_PROPERTY(QJsonObject IPInfo READ IPInfo NOTIFY listenersNotified)
    Q_PROPERTY(QJsonObject deviceInfo READ deviceInfo NOTIFY listenersNotified)
    Q_PROPERTY(bool themeDark READ themeDark NOTIFY listenersNotified)
    Q_PROPERTY(int currentTabIndex READ currentTabIndex WRITE setCurrentTabIndex NOTIFY listenersNotified)
    Q_PROPERTY(QString zephyxVpnStateText READ zephyxVpnStateText NOTIFY listenersNotified)
    Q_PROPERTY(QString dayStr READ dayStr NOTIFY listenersNotified)
    Q_PROPERTY(QString monStr READ monStr NOTIFY listenersNotified)
    Q_PROPERTY(bool noQuotaTraffic READ noQuotaTraffic NOTIFY listenersNotified)
    Q_PROPERTY(bool canConnect READ canConnect NOTIFY listenersNotified)
    Q_PROPERTY(QJsonArray nodeList READ nodeList NOTIFY listenersNotified)
    Q_PROPERTY(QJsonObject selectedItem READ selectedItem NOTIFY listenersNotified)
    Q_PROPERTY(QJsonArray nodeLatest READ nodeLatest NOTIFY listenersNotified)
    Q_PROPERTY(QString selectedIPMask READ selectedIPMask NOTIFY listenersNotified)
    Q_PROPERTY(QString selectedLocation READ selectedLocation NOTIFY listenersNotified)
    Q_PROPERTY(bool isVpnOn READ isVpnOn NOTIFY listenersNotified)
    Q_PROPERTY(QString vpnStatusString READ vpnStatusString NOTIFY listenersNotified)

public:
    // ---- model state and persisted keys -------------------------------------
    DataModel(PreferenceStore *preferences, Analytics *analyticsObserver, QObject *parent = nullptr);
    ~DataModel() override;

    // In-memory fields.
    QDateTime userInfoCheckTime;
    PreferenceStore *preferences() const { return m_preferences; }
    Analytics *analyticsObserver() const { return m_analytics; }
    QString legacyCaCertificate;
    QString caCertificate;
    bool showAds = false;

    Q_INVOKABLE void notifyListeners();

    QJsonObject userInfo() const;
    void setUserInfo(const QJsonObject &v);
    QJsonObject userJWT() const;
    void setUserJWT(const QJsonObject &v);
    QJsonObject deviceInfo() const;
    void setDeviceInfo(const QJsonObject &v);
    QJsonObject IPInfo() const;
    void setIPInfo(const QJsonObject &v);

    QJsonArray nodeList() const;
    void setNodeList(const QJsonArray &v);
    QJsonObject selectedItem() const;
    void setSelectedItem(const QJsonObject &v);
    QJsonArray nodeLatest() const;
    void setNodeLatest(const QJsonArray &v); // keeps the first kNodeLatestMax

    zephyx::ZephyxVpnState zephyxVpnState() const;
    void setZephyxVpnState(zephyx::ZephyxVpnState s);
    QString zephyxVpnStateText() const;
    zephyx::CharonErrorState charonErrorState() const;
    void setCharonErrorState(zephyx::CharonErrorState e);

    std::optional<QDateTime> lasttimeConnected() const;
    void setLasttimeConnected(const QDateTime &t);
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

    // ---- account status and traffic quotas ----------------------------------
    QString _serviceType() const;
    bool isVIP() const;
    QDateTime _VIPExpireTime() const;
    qint64 traffThismonth() const;
    qint64 limitThismonth() const;
    qint64 traffThisday() const;
    qint64 limitThisday() const;
    double traffThismonthGB() const;
    double limitThismonthGB() const;
    double traffThismonthMB() const;
    double limitThismonthMB() const;
    double traffThisdayMB() const;
    double limitThisdayMB() const;
    bool noQuotaTraffic() const;
    bool canConnect() const;

    // ==== service client: HTTP clients, headers, failure reporting ==========
    // Time-outs of every client the factories build.
    HttpTimeouts httpTimeouts;
    // A new client with the base URL, time-outs and common headers only.
    HttpClient getDioBase() const;
    // getDioBase() plus the token check and bearer header, the sealed request
    // body, the opened answer and the failure handling.
    HttpClient getDio();

    // ==== payload envelope ==================================================
    Envelope payloadCipher = Envelope::fromSettings();
    // Seals `body` under a fresh initialisation vector.
    QJsonObject api_v1_encrypt(const QJsonObject &body) const;
    // The opened object; `body` itself when it is no envelope; {"err": -1}
    // when the MAC does not match. Throws EnvelopeError when it cannot open.
    QJsonObject api_v1_decrypt(const QJsonObject &body) const;
    static QString RandomString();
    QString _rebuild(const QString &text) const;
    static bool listEquals(const QByteArray &a, const QByteArray &b);

    // ==== access tokens =====================================================
    // True when an access token may be used (fresh, refreshed, or kept after
    // a failed refresh). Transport failures of the refresh pass on.
    QCoro::Task<bool> ensureAuth();
    // POST /token/refresh/; false only when the refresh token was refused.
    QCoro::Task<bool> update_accessToken();
    static constexpr int kTokenRetryDelayMs = 1000;

    // ==== refresh cycle =====================================================
    // The whole cycle; fails with the first failure of its steps.
    QCoro::Task<> update();
    // Fetches the user record; with `force` false, not within 30 minutes of
    // the last fetch.
    QCoro::Task<> update_userInfo(bool force = true);
    QCoro::Task<> update_IPInfo();
    // Local sign-out: empties the token pair, keeps only the e-mail.
    void do_logout();
    static constexpr qint64 kUserInfoFreshMinutes = 30;

    // ==== device identity ===================================================
    // {device_id, package, version, buildNumber} for analytics events.
    QJsonObject deviceInfoMin() const;
    // Collects the device record, stores it and registers it under the time
    // rule; adopts the user record the service returns for a bound device.
    QCoro::Task<> update_deviceInfo();
    static constexpr qint64 kRegisterAgainMinutes = 3;
    static constexpr qint64 kRegisterEveryHours = 720;

    // ==== node list, selection and recent nodes ==============================
    // The account's allowed group names, in the order of "allow_groups".
    QStringList allowServerGroupList() const;
    // True when the node's "group" is one of the allowed groups.
    bool isAllowConect(const QJsonObject &node) const;
    // The selected node's address as shown: 203.*.*.7.
    QString selectedIPMask() const;
    // The selected node's country name, a blank and its city.
    QString selectedLocation() const;
    // Puts `node` at the front of the recent nodes (one entry per nasname, at
    // most kNodeLatestMax); a record without a nasname changes nothing.
    void insert_nodeLatest(const QJsonObject &node);
    // Fetches the node groups, probes the allowed nodes for kNodeProbeWaitMs,
    // stores the list, brings the recent nodes up to date and repairs the
    // selection. Transport failures and refusals are logged; an answer
    // without "results" fails the task.
    QCoro::Task<> update_nodeList();
    static constexpr int kNodeProbeWaitMs = 1500;

    // ==== connection controller =============================================
    // Connects to the selected node, or disconnects when the stored state is
    // connected or connecting. Done once the request is with the plugin.
    QCoro::Task<> toggleVpn();
    // Stores a tunnel state (or, without one, the plugin's current state)
    // and acts on the transition: reports, analytics, recent nodes, notify.
    QCoro::Task<> update_zephyxVpnState(std::optional<zephyx::ZephyxVpnState> state = std::nullopt);
    bool isVpnOn() const;
    // The connection time while connected, the state's name while it
    // changes, otherwise empty.
    QString vpnStatusString() const;
    // Time since the tunnel came up: 00:05:03, 123:00:00; empty before the
    // first connect.
    QString connectDuration() const;
    static constexpr int kDefaultVpnPort = 9000;

    // ---- display helpers that read the model --------------------------------
    QString dayStr() const;
    QString monStr() const;

    static constexpr int kNodeLatestMax = 6;

Q_SIGNALS:
    // notifyListeners(): the root view rebuilds the whole interface.
    void listenersNotified();

private:
    QJsonObject readObject(const QString &key, const QJsonObject &fallback = {}) const;
    QJsonArray readArray(const QString &key) const;
    void writeJson(const QString &key, const QJsonValue &v);
    std::optional<QDateTime> readDateTime(const QString &key) const;
    void writeDateTime(const QString &key, const QDateTime &t);

    PreferenceStore *m_preferences;
    Analytics *m_analytics;
};

} // namespace qx

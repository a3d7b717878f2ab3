#pragma once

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

    // ---- refresh cycle -----------------------------------------------------
    // The whole cycle; fails with the first failure of its steps.
    QCoro::Task<> update();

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

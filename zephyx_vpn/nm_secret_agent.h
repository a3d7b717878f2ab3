#pragma once

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <chrono>

namespace zephyx {

// NetworkManager's connection settings on D-Bus: setting name -> properties.
using NmSettings = QMap<QString, QVariantMap>;

// A NetworkManager secret agent on the system bus that hands the VPN
// password of our own connection to NetworkManager from memory. That way the
// password never appears on a command line and never lands in a file. It
// holds the password only while a connect attempt needs it, and answers only
// for the one connection profile it was given, by UUID: a profile that merely
// shares our profile's name gets nothing.
class NmSecretAgent : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager.SecretAgent")
public:
    static constexpr auto kObjectPath = "/org/freedesktop/NetworkManager/SecretAgent";
    static constexpr auto kConnectionName = "zephyx_vpn_secret_agent";
    // How long a registration may take before it counts as failed.
    static constexpr std::chrono::milliseconds kRegisterTimeout{10000};

    explicit NmSecretAgent(QObject *parent = nullptr);
    ~NmSecretAgent() override;

    // The password NetworkManager gets for the connection `connectionUuid`,
    // until clearSecret() with the number this returns, or the next setSecret().
    quint64 setSecret(const QString &connectionUuid, const QString &password);
    // Forgets the password, unless a later setSecret() has replaced it.
    void clearSecret(quint64 attempt);
    bool holdsSecret() const { return !m_connectionUuid.isEmpty(); }
    // Connects to the system bus and registers with NetworkManager's agent
    // manager, once; registers again whenever NetworkManager restarts.
    // False when NetworkManager could not be reached.
    QCoro::Task<bool> ensureRegistered();
    // NetworkManager answered as if it had no agent of ours (a connect
    // failed for want of secrets): the next ensureRegistered() registers again.
    void registrationLost() { m_registered = false; }
    // The identifier this agent registers under: one per flavour, so that
    // two flavours of the client can run side by side for the same user.
    QString identifier() const;
    // The identifier for `flavour`, within NetworkManager's rules: 3 to 255
    // of [A-Za-z0-9_-.], dot-separated elements that are not empty and do
    // not start with a digit.
    static QString identifierFor(const QString &flavour);
    void setRegisterTimeout(std::chrono::milliseconds timeout) { m_registerTimeout = timeout; }

    // What GetSecrets answers for a request; empty when the request is not
    // one we serve (another connection, another setting, another caller).
    NmSettings secretsFor(const NmSettings &connection, const QString &settingName) const;

public Q_SLOTS:
    Q_SCRIPTABLE NmSettings GetSecrets(const NmSettings &connection, const QDBusObjectPath &connectionPath,
                                       const QString &settingName, const QStringList &hints, uint flags,
                                       const QDBusMessage &message);
    Q_SCRIPTABLE void CancelGetSecrets(const QDBusObjectPath &connectionPath, const QString &settingName);
    Q_SCRIPTABLE void SaveSecrets(const NmSettings &connection, const QDBusObjectPath &connectionPath);
    Q_SCRIPTABLE void DeleteSecrets(const NmSettings &connection, const QDBusObjectPath &connectionPath);

private:
    QCoro::Task<bool> registerWithManager();
    QCoro::Task<QDBusMessage> callManager(QString method, QVariantList arguments);
    bool fromNetworkManager(const QDBusMessage &message) const;

    QString m_connectionUuid;
    QString m_password;
    quint64 m_attempt = 0;
    bool m_exported = false;
    bool m_registered = false;
    std::chrono::milliseconds m_registerTimeout = kRegisterTimeout;
};

} // namespace zephyx

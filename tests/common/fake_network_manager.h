#pragma once

// Plays NetworkManager on a private bus (see PrivateBus): owns its name,
// takes secret agents' registrations, asks them for secrets and sends the
// signals that the Linux backend follows.
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QObject>
#include <QTest>

namespace qx::test {

using NmSettingsMap = QMap<QString, QVariantMap>;

class FakeAgentManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager.AgentManager")
public:
    QString agent;      // the registered agent's unique bus name
    QString identifier; // the name it registered under
    bool refuse = false;

public Q_SLOTS:
    Q_SCRIPTABLE void RegisterWithCapabilities(const QString &id, uint)
    {
        if (refuse) {
            sendErrorReply(QStringLiteral("org.freedesktop.NetworkManager.AgentManager.Failed"),
                           QStringLiteral("refused by the test"));
            return;
        }
        identifier = id;
        agent = message().service();
    }
};

class FakeNetworkManager {
public:
    static constexpr auto kService = "org.freedesktop.NetworkManager";
    static constexpr int kReplyLimitMs = 5000;

    explicit FakeNetworkManager(const QString &address, const QString &connectionName = QStringLiteral("fake-nm"))
        : m_name(connectionName)
        , m_bus(QDBusConnection::connectToBus(address, connectionName))
    {
        qDBusRegisterMetaType<NmSettingsMap>();
        m_ready = m_bus.isConnected() && m_bus.registerService(QLatin1String(kService))
                  && m_bus.registerObject(QStringLiteral("/org/freedesktop/NetworkManager/AgentManager"), &manager,
                                          QDBusConnection::ExportScriptableSlots);
    }
    ~FakeNetworkManager()
    {
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/NetworkManager/AgentManager"));
        QDBusConnection::disconnectFromBus(m_name);
    }
    bool ready() const { return m_ready; }
    QDBusConnection bus() const { return m_bus; }

    // GetSecrets as NetworkManager sends it, from `from` (by default this
    // fake). A reply that never came is an error reply.
    static QDBusMessage getSecrets(const QDBusConnection &from, const QString &agent, const QVariantMap &connection,
                                   const QString &setting)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            agent, QStringLiteral("/org/freedesktop/NetworkManager/SecretAgent"),
            QStringLiteral("org.freedesktop.NetworkManager.SecretAgent"), QStringLiteral("GetSecrets"));
        call << QVariant::fromValue(NmSettingsMap{{QStringLiteral("connection"), connection}})
             << QVariant::fromValue(QDBusObjectPath("/org/freedesktop/NetworkManager/Settings/1")) << setting
             << QStringList() << uint(1);
        QDBusPendingCallWatcher watcher(from.asyncCall(call));
        // Both ends live on this thread, so wait in the event loop, not in call().
        [[maybe_unused]] const bool finished = QTest::qWaitFor([&] { return watcher.isFinished(); }, kReplyLimitMs);
        return watcher.reply();
    }
    QDBusMessage getSecrets(const QVariantMap &connection, const QString &setting) const
    {
        return getSecrets(m_bus, manager.agent, connection, setting);
    }

    // VpnStateChanged of a VPN connection, as NetworkManager sends it on every step.
    void sendVpnStateChanged(uint state, uint reason = 0)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/NetworkManager/ActiveConnection/1"),
            QStringLiteral("org.freedesktop.NetworkManager.VPN.Connection"), QStringLiteral("VpnStateChanged"));
        signal << state << reason;
        m_bus.send(signal);
    }

    FakeAgentManager manager;

private:
    QString m_name;
    QDBusConnection m_bus;
    bool m_ready = false;
};

} // namespace qx::test

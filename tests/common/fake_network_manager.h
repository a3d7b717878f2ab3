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
    QString agent;      // the last registered agent's unique bus name
    QString identifier; // the name it registered under
    bool refuse = false;
    // Registers, but the answer never comes (the caller's wait runs out).
    bool silent = false;
    // Every registered agent: bus name -> identifier. As NetworkManager
    // does, one identifier has one agent per user (every client here runs
    // as the same user).
    QMap<QString, QString> agents;

    // NetworkManager's rules for an identifier: 3 to 255 of [A-Za-z0-9_-.],
    // no empty element between dots.
    static bool validIdentifier(const QString &id)
    {
        if (id.size() < 3 || id.size() > 255 || id.startsWith(QLatin1Char('.')) || id.endsWith(QLatin1Char('.'))
            || id.contains(QLatin1String("..")))
            return false;
        for (const QChar c : id)
            if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('_') && c != QLatin1Char('-')
                && c != QLatin1Char('.'))
                return false;
        return true;
    }
    // NetworkManager lost its agents (as after a restart, with the name kept).
    void forget()
    {
        agents.clear();
        agent.clear();
        identifier.clear();
    }

public Q_SLOTS:
    Q_SCRIPTABLE void RegisterWithCapabilities(const QString &id, uint)
    {
        if (refuse) {
            sendErrorReply(QStringLiteral("org.freedesktop.NetworkManager.AgentManager.Failed"),
                           QStringLiteral("refused by the test"));
            return;
        }
        if (!validIdentifier(id)) {
            sendErrorReply(QStringLiteral("org.freedesktop.NetworkManager.AgentManager.InvalidIdentifier"),
                           QStringLiteral("invalid identifier"));
            return;
        }
        if (agents.values().contains(id)) {
            sendErrorReply(QStringLiteral("org.freedesktop.NetworkManager.AgentManager.PermissionDenied"),
                           QStringLiteral("An agent with this ID is already registered for this user."));
            return;
        }
        identifier = id;
        agent = message().service();
        agents.insert(agent, id);
        if (silent)
            setDelayedReply(true);
    }
    Q_SCRIPTABLE void Unregister()
    {
        if (!agents.remove(message().service())) {
            sendErrorReply(QStringLiteral("org.freedesktop.NetworkManager.AgentManager.NotRegistered"),
                           QStringLiteral("Caller is not registered as an Agent"));
            return;
        }
        if (agent == message().service()) {
            agent.clear();
            identifier.clear();
        }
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

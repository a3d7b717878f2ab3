#include "nm_secret_agent.h"

#include "logger/logger.h"
#include "platform/task_group.h"

#include <QCoreApplication>
#include <QCoroDBusPendingCall>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QPointer>

namespace zephyx {

namespace {
constexpr auto kNmService = "org.freedesktop.NetworkManager";
constexpr auto kAgentManagerPath = "/org/freedesktop/NetworkManager/AgentManager";
constexpr auto kAgentManagerInterface = "org.freedesktop.NetworkManager.AgentManager";
constexpr auto kAgentIdentifier = "zephyx_vpn.secret_agent";
constexpr auto kNoSecretsError = "org.freedesktop.NetworkManager.SecretAgent.NoSecrets";
constexpr auto kVpnSetting = "vpn";
constexpr auto kPasswordSecret = "password";
constexpr uint kNoCapabilities = 0;

QDBusConnection agentBus()
{
    return QDBusConnection::connectToBus(QDBusConnection::SystemBus, QLatin1String(NmSecretAgent::kConnectionName));
}

void registerTypes()
{
    static const bool done = [] {
        qDBusRegisterMetaType<NmSettings>();
        // QtDBus finds the slots' parameter types by the names moc wrote.
        qRegisterMetaType<NmSettings>("NmSettings");
        qRegisterMetaType<NmSettings>("zephyx::NmSettings");
        qDBusRegisterMetaType<QMap<QString, QString>>();
        return true;
    }();
    Q_UNUSED(done);
}
} // namespace

NmSecretAgent::NmSecretAgent(QObject *parent)
    : QObject(parent)
{
    registerTypes();
}

NmSecretAgent::~NmSecretAgent()
{
    // The platform slot may outlive the application object; the bus is gone then.
    if (m_exported && QCoreApplication::instance())
        agentBus().unregisterObject(QLatin1String(kObjectPath));
}

quint64 NmSecretAgent::setSecret(const QString &connectionUuid, const QString &password)
{
    m_connectionUuid = connectionUuid;
    m_password = password;
    return ++m_attempt;
}

void NmSecretAgent::clearSecret(quint64 attempt)
{
    if (attempt != m_attempt)
        return;
    m_connectionUuid.clear();
    m_password.clear();
}

QCoro::Task<bool> NmSecretAgent::ensureRegistered()
{
    if (m_registered)
        co_return true;
    QDBusConnection bus = agentBus();
    if (!bus.isConnected()) {
        qx::logger().error(QVariantList{QStringLiteral("secret agent"), bus.lastError().message()});
        co_return false;
    }
    if (!m_exported) {
        m_exported = bus.registerObject(QLatin1String(kObjectPath), this, QDBusConnection::ExportScriptableSlots);
        if (!m_exported) {
            qx::logger().error(QVariantList{QStringLiteral("secret agent"), QStringLiteral("cannot export the agent")});
            co_return false;
        }
        // NetworkManager forgets its agents when it restarts.
        auto *watcher =
            new QDBusServiceWatcher(QLatin1String(kNmService), bus, QDBusServiceWatcher::WatchForRegistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
            m_registered = false;
            qx::detach(QStringLiteral("secret agent registration"), ensureRegistered());
        });
    }
    co_return co_await registerWithManager();
}

QCoro::Task<bool> NmSecretAgent::registerWithManager()
{
    QPointer<NmSecretAgent> self(this);
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kNmService), QLatin1String(kAgentManagerPath),
                                                       QLatin1String(kAgentManagerInterface),
                                                       QStringLiteral("RegisterWithCapabilities"));
    call << QLatin1String(kAgentIdentifier) << kNoCapabilities;
    const QDBusMessage reply = co_await agentBus().asyncCall(call);
    if (!self)
        co_return false;
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qx::logger().error(QVariantList{QStringLiteral("secret agent"), reply.errorMessage()});
        co_return false;
    }
    m_registered = true;
    co_return true;
}

bool NmSecretAgent::fromNetworkManager(const QDBusMessage &message) const
{
    const QDBusConnection bus = agentBus();
    const auto owner = bus.interface()->serviceOwner(QLatin1String(kNmService));
    return owner.isValid() && owner.value() == message.service();
}

NmSettings NmSecretAgent::secretsFor(const NmSettings &connection, const QString &settingName) const
{
    const QString uuid = connection.value(QStringLiteral("connection")).value(QStringLiteral("uuid")).toString();
    if (settingName != QLatin1String(kVpnSetting) || m_connectionUuid.isEmpty() || uuid != m_connectionUuid)
        return {};
    QVariantMap vpn;
    vpn.insert(QStringLiteral("secrets"),
               QVariant::fromValue(QMap<QString, QString>{{QLatin1String(kPasswordSecret), m_password}}));
    return NmSettings{{QLatin1String(kVpnSetting), vpn}};
}

NmSettings NmSecretAgent::GetSecrets(const NmSettings &connection, const QDBusObjectPath &, const QString &settingName,
                                     const QStringList &, uint, const QDBusMessage &message)
{
    const NmSettings secrets = fromNetworkManager(message) ? secretsFor(connection, settingName) : NmSettings{};
    if (secrets.isEmpty()) {
        message.setDelayedReply(true);
        agentBus().send(message.createErrorReply(QLatin1String(kNoSecretsError), QStringLiteral("no secrets here")));
    }
    return secrets;
}

void NmSecretAgent::CancelGetSecrets(const QDBusObjectPath &, const QString &) { }
void NmSecretAgent::SaveSecrets(const NmSettings &, const QDBusObjectPath &) { }
void NmSecretAgent::DeleteSecrets(const NmSettings &, const QDBusObjectPath &) { }

} // namespace zephyx

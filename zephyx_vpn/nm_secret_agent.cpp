/*
 * Exports an object on a named system bus connection, registers it with NetworkManager as a secret
 * agent, and answers requests with a password held in memory. ensureRegistered() exports the
 * object and runs the registration exchange; requests then arrive at GetSecrets(), which checks
 * the sender and then the requested profile. A watcher on NetworkManager's bus name registers
 * again when a new owner appears. setSecret() has to run before the request comes in.
 */
#include "nm_secret_agent.h"

#include "logger/logger.h"
#include "platform/seams.h"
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
constexpr auto kIdentifierPrefix = "zephyx_vpn.";
constexpr auto kIdentifierSuffix = ".secret_agent";
// With the 11-character prefix, the 13-character suffix and a possible leading underscore, 200
// characters give at most 225, below the limit of 255.
constexpr qsizetype kMaxFlavourInIdentifier = 200;
constexpr auto kNoSecretsError = "org.freedesktop.NetworkManager.SecretAgent.NoSecrets";
constexpr auto kVpnSetting = "vpn";
constexpr auto kPasswordSecret = "password";
constexpr uint kNoCapabilities = 0;

// QtDBus returns the existing connection when the name is already open, so the export, the
// registration and the replies share one connection and one unique bus name.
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

// The counter protects a newer password from a late cleanup: if two calls return 1 and 2,
// clearSecret(1) leaves the second password alone and clearSecret(2) removes it.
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

// Each character outside the allowed set becomes an underscore, and an empty or digit-led result
// gets one in front: "9 a" gives "zephyx_vpn._9_a.secret_agent", and an empty flavour gives
// "zephyx_vpn._.secret_agent".
QString NmSecretAgent::identifierFor(const QString &flavour)
{
    QString element;
    for (const QChar c : flavour.left(kMaxFlavourInIdentifier)) {
        const bool allowed =
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('-');
        element += allowed ? c : QLatin1Char('_');
    }
    if (element.isEmpty() || element.front().isDigit())
        element.prepend(QLatin1Char('_'));
    return QLatin1String(kIdentifierPrefix) + element + QLatin1String(kIdentifierSuffix);
}

QString NmSecretAgent::identifier() const { return identifierFor(qx::seams::appDirName()); }

QCoro::Task<bool> NmSecretAgent::ensureRegistered()
{
    if (m_registered)
        co_return true;
    QDBusConnection bus = agentBus();
    if (!bus.isConnected()) {
        qx::logger().error(QVariantList{QStringLiteral("secret agent"), bus.lastError().message()});
        co_return false;
    }
    // Exporting comes before registering so that the object is there when NetworkManager calls
    // back. The flag also keeps a second watcher from being added.
    if (!m_exported) {
        m_exported = bus.registerObject(QLatin1String(kObjectPath), this, QDBusConnection::ExportScriptableSlots);
        if (!m_exported) {
            qx::logger().error(QVariantList{QStringLiteral("secret agent"), QStringLiteral("cannot export the agent")});
            co_return false;
        }
        // NetworkManager forgets its agents when it stops; whoever owns its
        // name next knows nothing of us.
        auto *watcher =
            new QDBusServiceWatcher(QLatin1String(kNmService), bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString &, const QString &, const QString &newOwner) {
                    // Without this reset the ensureRegistered() below would return at once. An
                    // empty new owner means that the service has left the bus.
                    m_registered = false;
                    if (!newOwner.isEmpty())
                        qx::detach(QStringLiteral("secret agent registration"), ensureRegistered());
                });
    }
    co_return co_await registerWithManager();
}

// The parameters are taken by value because the coroutine keeps them across the wait, where a
// reference could dangle. Nothing after the wait touches the agent, and a timeout arrives as an
// error message.
QCoro::Task<QDBusMessage> NmSecretAgent::callManager(QString method, QVariantList arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kNmService), QLatin1String(kAgentManagerPath),
                                                       QLatin1String(kAgentManagerInterface), method);
    call.setArguments(arguments);
    const QDBusMessage reply = co_await agentBus().asyncCall(call, int(m_registerTimeout.count()));
    co_return reply;
}

QCoro::Task<bool> NmSecretAgent::registerWithManager()
{
    // The agent can be destroyed during any wait below, so this pointer is tested after each one
    // before a member is used. At the default limit the three calls can take up to 30 seconds
    // together.
    QPointer<NmSecretAgent> self(this);
    const QVariantList arguments{identifier(), kNoCapabilities};
    QDBusMessage reply = co_await callManager(QStringLiteral("RegisterWithCapabilities"), arguments);
    if (!self)
        co_return false;
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // NetworkManager refuses a second registration under our identifier
        // from this user, and an earlier one whose answer never came may
        // have succeeded after all: whatever it holds from this connection
        // goes, and the registration is tried once more.
        qx::logger().warning(QVariantList{QStringLiteral("secret agent"), reply.errorMessage()});
        co_await callManager(QStringLiteral("Unregister"), QVariantList());
        if (!self)
            co_return false;
        reply = co_await callManager(QStringLiteral("RegisterWithCapabilities"), arguments);
        if (!self)
            co_return false;
    }
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qx::logger().error(QVariantList{QStringLiteral("secret agent"), reply.errorMessage()});
        co_return false;
    }
    m_registered = true;
    co_return true;
}

// A message carries its sender's unique bus name, so the well-known name is resolved to its
// current owner before the two are compared.
bool NmSecretAgent::fromNetworkManager(const QDBusMessage &message) const
{
    const QDBusConnection bus = agentBus();
    const auto owner = bus.interface()->serviceOwner(QLatin1String(kNmService));
    return owner.isValid() && owner.value() == message.service();
}

NmSettings NmSecretAgent::secretsFor(const NmSettings &connection, const QString &settingName) const
{
    // A missing setting or property yields an empty UUID; the isEmpty() test below keeps that from
    // matching an agent that holds no secret.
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
        // Marking the reply as delayed stops QtDBus from sending the returned empty map as a
        // normal answer; the error sent here is the one reply.
        message.setDelayedReply(true);
        agentBus().send(message.createErrorReply(QLatin1String(kNoSecretsError), QStringLiteral("no secrets here")));
    }
    return secrets;
}

// GetSecrets() answers before it returns and the agent stores nothing on disk, so there is no
// pending request to cancel and nothing to save or delete.
void NmSecretAgent::CancelGetSecrets(const QDBusObjectPath &, const QString &) { }
void NmSecretAgent::SaveSecrets(const NmSettings &, const QDBusObjectPath &) { }
void NmSecretAgent::DeleteSecrets(const NmSettings &, const QDBusObjectPath &) { }

} // namespace zephyx

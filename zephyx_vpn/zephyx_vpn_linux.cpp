#include "zephyx_vpn_linux.h"

#include "nm_secret_agent.h"
#include "private_file.h"
#include "state_poller.h"

#include "logger/logger.h"
#include "platform/seams.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace zephyx {

namespace {
using namespace std::chrono_literals;

constexpr auto kNmcli = "nmcli";
// `nmcli connection up` waits for the activation itself, up to 90 seconds
// by default; ours ends after nmcli's own limit.
constexpr std::chrono::milliseconds kActivationTimeout = 120s;
constexpr auto kNoNetworkManager = "NetworkManager is not available, so the VPN tunnel cannot be brought up. "
                                   "Make sure NetworkManager is running and its strongSwan plug-in is installed.";
constexpr auto kRefusedSettings = "The settings of this server cannot be handed to NetworkManager safely, so the VPN "
                                  "tunnel was not brought up. Please choose another server or contact support.";
constexpr auto kProfileNotSaved = "NetworkManager did not save the VPN profile, so the VPN tunnel cannot be "
                                  "brought up. Check that you may change network settings on this computer.";
constexpr auto kNoSecretAgent = "The VPN password could not be handed to NetworkManager, so the VPN tunnel cannot "
                                "be brought up. Make sure NetworkManager is running and try again.";
constexpr auto kUnknownUser = "The current user could not be found, so the VPN profile cannot be kept private.";

QString text(const QByteArray &bytes) { return QString::fromUtf8(bytes); }

QCoro::Task<qx::CommandResult> nmcli(QStringList arguments, qx::RunOptions options = {})
{
    return qx::seams::commandRunner().run(QLatin1String(kNmcli), std::move(arguments), std::move(options));
}

bool succeeded(const qx::CommandResult &r) { return r.started && r.exitCode == 0; }

// The name of the user this process runs as; empty when the system does not
// know it, or when it could not stand in nmcli's permission list.
QString currentUserName()
{
#ifdef Q_OS_UNIX
    const passwd *entry = ::getpwuid(::geteuid());
    const QString name = entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
#else
    const QString name = qEnvironmentVariable("USERNAME");
#endif
    for (const QChar c : name)
        if (c == QLatin1Char(':') || c == QLatin1Char(',') || c.isSpace() || c.category() == QChar::Other_Control)
            return {};
    return name;
}

[[noreturn]] void fail(const char *reason, const QString &detail, const char *sentence)
{
    qx::logger().error(QVariantList{QStringLiteral("connect"), QLatin1String(reason), detail});
    throw TunnelUnavailable(sentence);
}

// Forgets the password the agent holds for one attempt, however it ends.
struct SecretHold {
    QPointer<NmSecretAgent> agent;
    quint64 attempt;
    ~SecretHold()
    {
        if (agent)
            agent->clearSecret(attempt);
    }
};
} // namespace

ZephyxVpnLinuxPlugin::ZephyxVpnLinuxPlugin()
    : m_agent(new NmSecretAgent(this))
    , m_poller(new StatePoller([this] { return currentState(); }, [this](ZephyxVpnState s) { m_states.add(s); },
                               kPollInterval, this))
{
    m_states.onFirstListener = [this] { startListening(); };
    m_states.onLastListenerGone = [this] { stopListening(); };
}

ZephyxVpnLinuxPlugin::~ZephyxVpnLinuxPlugin()
{
    // The platform slot may outlive the application object; the bus is gone then.
    if (QCoreApplication::instance())
        stopListening();
}

void ZephyxVpnLinuxPlugin::setPollInterval(std::chrono::milliseconds interval) { m_poller->setInterval(interval); }

QString ZephyxVpnLinuxPlugin::profileNameFromProcess()
{
    QFile comm(QStringLiteral("/proc/self/comm"));
    const QString name = comm.open(QIODevice::ReadOnly) ? text(comm.readAll()).trimmed() : QString();
    return QLatin1String(linux_backend::kProfilePrefix) + name;
}

QCoro::Task<bool> ZephyxVpnLinuxPlugin::prepared()
{
    QStringList arguments{QStringLiteral("-W"), QStringLiteral("-f"),
                          QStringLiteral("${db:Status-Abbrev}\\t${Package}\\n")};
    arguments << linux_backend::requiredPackages();
    const qx::CommandResult r = co_await qx::seams::commandRunner().run(QStringLiteral("dpkg-query"), arguments);
    co_return succeeded(r)
        && linux_backend::installedRequiredPackages(text(r.stdOut)) == linux_backend::requiredPackages().size();
}

QCoro::Task<bool> ZephyxVpnLinuxPlugin::prepare() { co_return co_await prepared(); }

QCoro::Task<> ZephyxVpnLinuxPlugin::connectIkev2EAP(ConnectArgs args)
{
    QPointer<ZephyxVpnLinuxPlugin> self(this);
    const QString name = m_profileName;
    const QString certificatePath = certificateFilePath();
    if (!writePrivateTextIfChanged(certificatePath, args.certificate.value_or(QString())))
        qx::logger().error(QVariantList{QStringLiteral("connect"), QStringLiteral("cannot write ") + certificatePath});
    const QString data = linux_backend::vpnData(args, certificatePath);
    if (data.isEmpty())
        fail("refused", QStringLiteral("a server setting holds characters nmcli cannot take"), kRefusedSettings);
    const QString user = currentUserName();
    if (user.isEmpty())
        fail("refused", QStringLiteral("no usable name for the current user"), kUnknownUser);
    // Only this user sees the profile, and only this user's agents are asked for its secrets.
    const QString permissions = QStringLiteral("user:") + user;

    const QStringList listCommand{QStringLiteral("-t"), QStringLiteral("-f"), QStringLiteral("NAME,UUID"),
                                  QStringLiteral("connection"), QStringLiteral("show")};
    const qx::CommandResult list = co_await nmcli(listCommand);
    // Listing the profiles fails only when nmcli cannot reach NetworkManager
    // (not running, no system bus) or is not installed at all.
    if (!succeeded(list))
        fail("NetworkManager unreachable",
             list.started ? text(list.stdErr).trimmed() : QStringLiteral("nmcli could not be started"),
             kNoNetworkManager);
    QString uuid = linux_backend::connectionUuid(text(list.stdOut), name);
    if (uuid.isEmpty()) {
        // (Argument lists are built apart: g++ 12 cannot keep a braced list
        // across a co_await.)
        const QStringList add{QStringLiteral("connection"),
                              QStringLiteral("add"),
                              QStringLiteral("type"),
                              QStringLiteral("vpn"),
                              QStringLiteral("vpn-type"),
                              QStringLiteral("strongswan"),
                              QStringLiteral("ifname"),
                              QStringLiteral("*"),
                              QStringLiteral("con-name"),
                              name,
                              QStringLiteral("connection.permissions"),
                              permissions};
        const qx::CommandResult added = co_await nmcli(add);
        if (succeeded(added)) {
            const qx::CommandResult listed = co_await nmcli(listCommand);
            uuid = linux_backend::connectionUuid(text(listed.stdOut), name);
        }
        if (uuid.isEmpty())
            fail("profile not added", text(added.stdErr).trimmed(), kProfileNotSaved);
    }
    // One modify, so that the profile never holds half of the new settings.
    // A profile that an older version left visible to everyone becomes ours alone.
    const QStringList modify{QStringLiteral("connection"),
                             QStringLiteral("modify"),
                             QStringLiteral("uuid"),
                             uuid,
                             QStringLiteral("connection.permissions"),
                             permissions,
                             QStringLiteral("vpn.data"),
                             data,
                             QStringLiteral("vpn.user-name"),
                             args.username};
    const qx::CommandResult modified = co_await nmcli(modify);
    // Bringing up a profile whose settings did not change would hand the
    // password to whatever server it names.
    if (!succeeded(modified))
        fail("profile not modified", text(modified.stdErr).trimmed(), kProfileNotSaved);
    if (!self)
        co_return;

    // password-flags = 1: NetworkManager asks its secret agents, and ours
    // answers from memory for this profile, until the attempt has ended.
    const SecretHold hold{m_agent, m_agent->setSecret(uuid, args.password)};
    args.password.clear();
    const bool registered = co_await m_agent->ensureRegistered();
    if (!self)
        co_return;
    if (!registered)
        fail("secret agent not registered", QString(), kNoSecretAgent);
    qx::RunOptions activation;
    activation.timeout = kActivationTimeout;
    const QStringList up{QStringLiteral("connection"), QStringLiteral("up"), QStringLiteral("uuid"), uuid};
    const qx::CommandResult brought = co_await nmcli(up, activation);
    if (!self || succeeded(brought) || !linux_backend::lackedSecrets(text(brought.stdErr) + text(brought.stdOut)))
        co_return;
    // NetworkManager asked no agent of ours: it has forgotten the
    // registration. The agent registers again and the profile is brought up
    // once more, while the password is still held.
    qx::logger().warning(QVariantList{QStringLiteral("connect"), QStringLiteral("no secret agent at activation")});
    m_agent->registrationLost();
    const bool again = co_await m_agent->ensureRegistered();
    if (!self)
        co_return;
    if (!again)
        fail("secret agent not registered", QString(), kNoSecretAgent);
    co_await nmcli(up, activation);
}

QCoro::Task<ZephyxVpnState> ZephyxVpnLinuxPlugin::currentState()
{
    // A fixed locale, so that the words nmcli prints are the ones we read.
    const QStringList arguments{QStringLiteral("LC_ALL=C"), QStringLiteral("LANG=C"), QLatin1String(kNmcli),
                                QStringLiteral("-f"),       QStringLiteral("active"), QStringLiteral("connection"),
                                QStringLiteral("show"),     QStringLiteral("id"),     m_profileName};
    const qx::CommandResult r = co_await qx::seams::commandRunner().run(QStringLiteral("env"), arguments);
    co_return linux_backend::stateFromNmcli(r.started ? r.exitCode : -1, text(r.stdOut));
}

QCoro::Task<> ZephyxVpnLinuxPlugin::disconnect()
{
    const QStringList arguments{QStringLiteral("connection"), QStringLiteral("down"), QStringLiteral("id"),
                                m_profileName};
    co_await nmcli(arguments);
}

QCoro::Task<std::optional<CharonErrorState>> ZephyxVpnLinuxPlugin::charonErrorState()
{
    co_return CharonErrorState::NO_ERROR;
}

} // namespace zephyx

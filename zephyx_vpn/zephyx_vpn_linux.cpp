#include "zephyx_vpn_linux.h"

#include "nm_secret_agent.h"
#include "private_file.h"
#include "state_poller.h"

#include "logger/logger.h"
#include "platform/seams.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>

namespace zephyx {

namespace {
constexpr auto kNmcli = "nmcli";
constexpr auto kNoNetworkManager = "NetworkManager is not available, so the VPN tunnel cannot be brought up. "
                                   "Make sure NetworkManager is running and its strongSwan plug-in is installed.";
constexpr auto kRefusedSettings = "The settings of this server cannot be handed to NetworkManager safely, so the VPN "
                                  "tunnel was not brought up. Please choose another server or contact support.";

QString text(const QByteArray &bytes) { return QString::fromUtf8(bytes); }

QCoro::Task<qx::CommandResult> nmcli(QStringList arguments)
{
    return qx::seams::commandRunner().run(QLatin1String(kNmcli), std::move(arguments));
}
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
    co_return r.started &&r.exitCode == 0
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
    if (data.isEmpty()) {
        qx::logger().error(QVariantList{QStringLiteral("connect"),
                                        QStringLiteral("a server setting holds characters nmcli cannot take")});
        throw TunnelUnavailable(kRefusedSettings);
    }

    const QStringList listCommand{QStringLiteral("-t"), QStringLiteral("-f"), QStringLiteral("NAME"),
                                  QStringLiteral("connection"), QStringLiteral("show")};
    const QStringList addCommand{QStringLiteral("connection"), QStringLiteral("add"),
                                 QStringLiteral("type"),       QStringLiteral("vpn"),
                                 QStringLiteral("vpn-type"),   QStringLiteral("strongswan"),
                                 QStringLiteral("ifname"),     QStringLiteral("*"),
                                 QStringLiteral("con-name"),   name};
    const QStringList modify{QStringLiteral("connection"), QStringLiteral("modify"), QStringLiteral("id"), name};
    const QStringList upCommand{QStringLiteral("connection"), QStringLiteral("up"), QStringLiteral("id"), name};

    const qx::CommandResult list = co_await nmcli(listCommand);
    // Listing the profiles fails only when nmcli cannot reach NetworkManager
    // (not running, no system bus) or is not installed at all.
    if (!list.started || list.exitCode != 0) {
        qx::logger().error(
            QVariantList{QStringLiteral("connect"), QStringLiteral("NetworkManager unreachable"),
                         list.started ? text(list.stdErr).trimmed() : QStringLiteral("nmcli could not be started")});
        throw TunnelUnavailable(kNoNetworkManager);
    }
    if (!linux_backend::connectionNames(text(list.stdOut)).contains(name))
        co_await nmcli(addCommand);
    const QStringList modifyData = modify + QStringList{QStringLiteral("vpn.data"), data};
    const QStringList modifyUser = modify + QStringList{QStringLiteral("vpn.user-name"), args.username};
    co_await nmcli(modifyData);
    co_await nmcli(modifyUser);
    if (!self)
        co_return;
    // password-flags = 1: NetworkManager asks its secret agents, and ours
    // answers from memory.
    m_agent->setSecret(name, args.password);
    co_await m_agent->ensureRegistered();
    if (!self)
        co_return;
    co_await nmcli(upCommand);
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

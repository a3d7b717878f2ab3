#include "zephyx_vpn_windows.h"

#include "private_file.h"

#include "logger/logger.h"
#include "platform/seams.h"

#include <QCoroTimer>
#include <QFile>
#include <QPointer>

#include <cstdio>

namespace zephyx {

namespace {
constexpr auto kPowershell = "Powershell";
constexpr auto kPasswordFileName = "vpn-credential.txt";

void print(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

bool allSucceeded(const QList<qx::CommandResult> &results)
{
    for (const auto &r : results)
        if (!r.started || r.exitCode != 0)
            return false;
    return true;
}

// Removes the credential file however the connect ends.
struct RemoveOnExit {
    QString path;
    ~RemoveOnExit() { QFile::remove(path); }
};
} // namespace

using namespace windows_backend;

ZephyxVpnWindowsPlugin::ZephyxVpnWindowsPlugin(std::unique_ptr<ConnectivitySource> connectivity)
    : m_connectivity(std::move(connectivity))
{
    m_states.onFirstListener = [this] {
        if (m_connectivity)
            m_connectivity->subscribe([this](const QString &kind) { onConnectivityChanged(kind); });
    };
    m_states.onLastListenerGone = [this] {
        m_mute = false;
        if (m_connectivity)
            m_connectivity->unsubscribe();
    };
}

ZephyxVpnWindowsPlugin::~ZephyxVpnWindowsPlugin()
{
    if (m_connectivity)
        m_connectivity->unsubscribe();
}

void ZephyxVpnWindowsPlugin::setWaits(std::chrono::milliseconds profileNameWait, std::chrono::milliseconds pollInterval)
{
    m_profileNameWait = profileNameWait;
    m_pollInterval = pollInterval;
}

QString ZephyxVpnWindowsPlugin::tunnelHost() const
{
    return qx::seams::buildSettings().string(QStringLiteral("windows_tunnel_host"));
}

QCoro::Task<qx::CommandResult> ZephyxVpnWindowsPlugin::powershell(QString command)
{
    return qx::seams::commandRunner().run(QLatin1String(kPowershell), {QStringLiteral("-Command"), command});
}

QCoro::Task<QList<qx::CommandResult>> ZephyxVpnWindowsPlugin::run(QString commands)
{
    QStringList pieces;
    for (const QString &piece : commands.split(QLatin1Char(';')))
        if (!piece.trimmed().isEmpty())
            pieces << piece.trimmed();
    co_return co_await runAll(pieces);
}

QCoro::Task<QList<qx::CommandResult>> ZephyxVpnWindowsPlugin::runAll(QStringList commands)
{
    // Tasks start at once, so all processes run together.
    std::vector<QCoro::Task<qx::CommandResult>> running;
    for (const QString &command : commands)
        running.push_back(powershell(command));
    QList<qx::CommandResult> results;
    for (auto &task : running)
        results << co_await task;
    co_return results;
}

QCoro::Task<> ZephyxVpnWindowsPlugin::lookUpProfileName(qint64 processId)
{
    QPointer<ZephyxVpnWindowsPlugin> self(this);
    const auto results = co_await run(QStringLiteral("Get-Process -Id %1;").arg(processId));
    if (!self)
        co_return;
    const QString process = processNameFromGetProcess(QString::fromUtf8(results.value(0).stdOut));
    if (process.isEmpty()) {
        qx::logger().error(QVariantList{QStringLiteral("vpn profile name"), QStringLiteral("no process name found")});
        co_return;
    }
    m_profileName = QStringLiteral("auto.vpn.") + process;
    print(QStringLiteral("vpn profile name: ") + m_profileName);
}

QCoro::Task<bool> ZephyxVpnWindowsPlugin::prepared()
{
    QPointer<ZephyxVpnWindowsPlugin> self(this);
    for (int i = 0; i < kProfileNameChecks && m_profileName.isEmpty(); ++i) {
        co_await QCoro::sleepFor(m_profileNameWait);
        if (!self)
            co_return false;
    }
    const QString commonName = qx::seams::buildSettings().string(QStringLiteral("service_ca_common_name"));
    // Select-String finding nothing is no error, so the missing certificate
    // has to fail the command by itself.
    const QStringList checks{
        QStringLiteral("Get-InstalledModule -Name VPNCredentialsHelper"),
        QStringLiteral("if (-not (Get-ChildItem -Force Cert:/LocalMachine/Root/ |Select-String -SimpleMatch -Quiet "
                       "%1)) { exit 1 }")
            .arg(psLiteral(QStringLiteral("CN=") + commonName)),
        QStringLiteral("Get-VpnConnection -Name %1 -AllUserConnection").arg(psLiteral(m_profileName)),
    };
    co_return allSucceeded(co_await runAll(checks));
}

QCoro::Task<bool> ZephyxVpnWindowsPlugin::prepare()
{
    QPointer<ZephyxVpnWindowsPlugin> self(this);
    const QString path = certificateFilePath();
    if (!writePrivateTextIfChanged(path, qx::seams::buildSettings().caCertificate()))
        qx::logger().error(QVariantList{QStringLiteral("prepare"), QStringLiteral("cannot write ") + path});
    const QStringList commands{
        QStringLiteral("Import-Certificate -FilePath %1 -CertStoreLocation Cert:/LocalMachine/Root/")
            .arg(psLiteral(path)),
        QStringLiteral("Add-VpnConnection -Name %1 -ServerAddress %2 -TunnelType Ikev2 -EncryptionLevel Optional "
                       "-AuthenticationMethod Eap -AllUserConnection -RememberCredential -PassThru "
                       "-UseWinlogonCredential $False")
            .arg(psLiteral(m_profileName), psLiteral(tunnelHost())),
    };
    co_await runAll(commands);
    if (!self)
        co_return false;
    co_return co_await prepared();
}

QCoro::Task<> ZephyxVpnWindowsPlugin::hostsSet(QString server)
{
    QFile file(qx::seams::hostsFile());
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the hosts file " + file.fileName().toStdString());
    const auto text = hostsWithEntry(QString::fromLatin1(file.readAll()), server, tunnelHost());
    file.close();
    if (!text)
        co_return;
    const QByteArray bytes = text->toLatin1();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw std::runtime_error("cannot write the hosts file " + file.fileName().toStdString());
}

QCoro::Task<> ZephyxVpnWindowsPlugin::connectIkev2EAP(ConnectArgs args)
{
    QPointer<ZephyxVpnWindowsPlugin> self(this);
    co_await hostsSet(args.server);
    if (!self)
        co_return;
    // The password reaches PowerShell through a file only the user can read,
    // never through a command line, and the file goes when the connect ends.
    const QString secretPath = qx::seams::dataDir() + QLatin1Char('/') + QLatin1String(kPasswordFileName);
    RemoveOnExit removeSecret{secretPath};
    QFile::remove(secretPath);
    if (!writePrivateTextIfChanged(secretPath, args.password))
        qx::logger().error(QVariantList{QStringLiteral("connect"), QStringLiteral("cannot write the credential file")});
    const QString credential = QStringLiteral("Set-VpnConnectionUsernamePassword -connectionname %1 -username %2 "
                                              "-password (Get-Content -LiteralPath %3 -Raw -Encoding UTF8) -domain ''")
                                   .arg(psLiteral(m_profileName), psLiteral(args.username), psLiteral(secretPath));
    const QString dial = QStringLiteral("rasdial ") + psLiteral(m_profileName);

    co_await powershell(credential + QStringLiteral("; ") + dial);
    const QStringList passes{credential, dial};
    for (const QString &command : passes) {
        if (!self)
            co_return;
        m_states.add(ZephyxVpnState::connecting);
        const qx::CommandResult r = co_await powershell(command);
        if (command == dial && (!r.started || r.exitCode != 0))
            co_await powershell(QStringLiteral("ncpa.cpl"));
    }
}

QCoro::Task<ZephyxVpnState> ZephyxVpnWindowsPlugin::currentState()
{
    const qx::CommandResult r = co_await powershell(
        QStringLiteral("$vpn = Get-VpnConnection -Name %1 -AllUserConnection; echo $vpn.ConnectionStatus;")
            .arg(psLiteral(m_profileName)));
    co_return stateFromStatus(QString::fromUtf8(r.stdOut));
}

QCoro::Task<> ZephyxVpnWindowsPlugin::disconnect()
{
    m_states.add(ZephyxVpnState::disconnecting);
    co_await powershell(QStringLiteral("rasdial %1 /DISCONNECT;").arg(psLiteral(m_profileName)));
}

QCoro::Task<std::optional<CharonErrorState>> ZephyxVpnWindowsPlugin::charonErrorState()
{
    co_return CharonErrorState::NO_ERROR;
}

QCoro::Task<> ZephyxVpnWindowsPlugin::onConnectivityChanged(QString kind)
{
    QPointer<ZephyxVpnWindowsPlugin> self(this);
    for (;;) {
        qx::logger().debug(QStringLiteral("onConnectivityChanged: %1, muteXChange: %2")
                               .arg(kind, m_mute ? QStringLiteral("true") : QStringLiteral("false")));
        if (m_mute)
            co_return;
        m_mute = true;
        ZephyxVpnState state;
        try {
            state = co_await currentState();
        } catch (const std::exception &e) {
            if (self) {
                print(QStringLiteral("currentState catchError ") + QString::fromUtf8(e.what()));
                m_mute = false;
            }
            co_return;
        }
        if (!self)
            co_return;
        m_mute = false;
        m_states.add(state);
        if (state != ZephyxVpnState::connecting && state != ZephyxVpnState::disconnecting)
            co_return;
        co_await QCoro::sleepFor(m_pollInterval);
        if (!self)
            co_return;
    }
}

} // namespace zephyx

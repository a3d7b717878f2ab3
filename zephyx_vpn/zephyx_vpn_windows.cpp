/*
 * Drives the system's VPN client by running PowerShell commands as child processes and reading
 * their output and exit codes. Operations on the connection first wait for the profile name, which
 * lookUpProfileName() or a direct setProfileName() has to settle. Connecting points the hosts file
 * at the chosen server, stores the credentials and dials. Listeners get their states through
 * m_states: the operations announce the transitions they start, and onConnectivityChanged()
 * queries the real state after a network change. Coroutines that use members after a wait hold a
 * QPointer and test it first, because the plugin may be destroyed meanwhile.
 */
#include "zephyx_vpn_windows.h"

#include "private_file.h"

#include "logger/logger.h"
#include "platform/seams.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QFile>
#include <QPointer>
#include <QSaveFile>

#include <cstdio>

namespace zephyx {

namespace {
using namespace std::chrono_literals;

constexpr auto kPowershell = "Powershell";
// rasdial waits for the tunnel to come up or to fail.
constexpr std::chrono::milliseconds kDialTimeout = 120s;
// The password arrives on standard input as one line of Base64, so that the
// console's code page cannot change any of its characters.
constexpr auto kPasswordFromInput =
    "([Text.Encoding]::UTF8.GetString([Convert]::FromBase64String([Console]::In.ReadLine())))";

constexpr auto kNoProfileName = "The VPN cannot start: the name of its VPN connection is not known, because this "
                                "program's process name could not be found. Restart the program.";
constexpr auto kBadTunnelHost = "The VPN cannot be set up: windows_tunnel_host in the settings is not a valid host "
                                "name. Remove it from the settings file to use the built-in one.";
constexpr auto kForeignCa = "The VPN cannot be set up: ca_certificate in the settings is not the certificate "
                            "authority this program was built with, so it is not installed for the whole computer. "
                            "Remove it from the settings file to use the built-in one.";

// Flushed at once, because standard output is buffered when it goes to a pipe and the line would
// appear late.
void print(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// A process that did not start counts as failed whatever its exit code holds. An empty list counts
// as success.
bool allSucceeded(const QList<qx::CommandResult> &results)
{
    for (const auto &r : results)
        if (!r.started || r.exitCode != 0)
            return false;
    return true;
}
} // namespace

using namespace windows_backend;

// The connectivity source may be null; then no network change triggers a query. Otherwise it is
// subscribed while m_states has listeners, so nothing is queried for nobody.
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

// The subscribed handler holds a bare pointer to this plugin, so it has to be gone before the
// plugin is.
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

// Both fields are set before the signal, since the waiters it wakes read them. A later call with a
// real name also clears an earlier failure.
void ZephyxVpnWindowsPlugin::setProfileName(const QString &name)
{
    m_profileName = name;
    m_profileNameFailed = name.isEmpty();
    Q_EMIT profileNameSettled();
}

// With the default wait this takes at most 6 × 1000 ms. The two ways to end empty differ
// afterwards: a failed look-up sets m_profileNameFailed, so later calls answer at once, while a
// mere timeout leaves it unset, so the next call waits again.
QCoro::Task<QString> ZephyxVpnWindowsPlugin::knownProfileName()
{
    QPointer<ZephyxVpnWindowsPlugin> self(this);
    if (m_profileName.isEmpty() && !m_profileNameFailed) {
        co_await qCoro(this, &ZephyxVpnWindowsPlugin::profileNameSettled, kProfileNameChecks * m_profileNameWait);
        if (!self)
            co_return QString();
    }
    if (m_profileName.isEmpty())
        qx::logger().error(QVariantList{QStringLiteral("vpn profile name"), QStringLiteral("not known")});
    // A copy: QCoro 0.8 moves from a non-const lvalue that is co_returned.
    co_return QString(m_profileName);
}

QCoro::Task<QString> ZephyxVpnWindowsPlugin::requiredProfileName()
{
    QPointer<ZephyxVpnWindowsPlugin> self(this);
    QString name = co_await knownProfileName();
    // A destroyed plugin gives an empty name without an exception, so callers test their own
    // pointer before they use the name.
    if (self && name.isEmpty())
        throw TunnelUnavailable(kNoProfileName);
    co_return name;
}

QString ZephyxVpnWindowsPlugin::tunnelHost() const
{
    // The settings file is the user's to write, and the name goes into the
    // machine's hosts file and its all-user VPN connection.
    const QString host = qx::seams::buildSettings().string(QStringLiteral("windows_tunnel_host"));
    if (!isHostName(host))
        throw TunnelUnavailable(kBadTunnelHost);
    return host;
}

QCoro::Task<qx::CommandResult> ZephyxVpnWindowsPlugin::powershell(QString command, qx::RunOptions options)
{
    return qx::seams::commandRunner().run(QLatin1String(kPowershell), {QStringLiteral("-Command"), command},
                                          std::move(options));
}

QCoro::Task<QList<qx::CommandResult>> ZephyxVpnWindowsPlugin::run(QString commands)
{
    // The split knows nothing of quotes, so a ";" inside a literal would cut the command in two.
    // "a; ;b;" gives the two pieces "a" and "b".
    QStringList pieces;
    for (const QString &piece : commands.split(QLatin1Char(';')))
        if (!piece.trimmed().isEmpty())
            pieces << piece.trimmed();
    co_return co_await runAll(pieces);
}

// The tasks are awaited in the order of the commands, so results[i] belongs to commands[i]
// whichever process ends first. As they overlap, no command may rely on another one of the same
// list having finished.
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
    // value(0) yields a default result if the list is empty, which then counts as no name found. A
    // process called "client" leads to the profile "auto.vpn.client".
    const QString process = processNameFromGetProcess(QString::fromUtf8(results.value(0).stdOut));
    if (process.isEmpty()) {
        qx::logger().error(QVariantList{QStringLiteral("vpn profile name"), QStringLiteral("no process name found")});
        setProfileName({});
        co_return;
    }
    setProfileName(QStringLiteral("auto.vpn.") + process);
    print(QStringLiteral("vpn profile name: ") + m_profileName);
}

// Looks without changing anything: the credentials module, the CA certificate and the connection
// must all be found. One failed check makes the answer false.
QCoro::Task<bool> ZephyxVpnWindowsPlugin::prepared()
{
    QPointer<ZephyxVpnWindowsPlugin> self(this);
    const QString name = co_await knownProfileName();
    if (!self || name.isEmpty())
        co_return false;
    const QString commonName = qx::seams::buildSettings().string(QStringLiteral("service_ca_common_name"));
    // Select-String finding nothing is no error, so the missing certificate
    // has to fail the command by itself.
    const QStringList checks{
        QStringLiteral("Get-InstalledModule -Name VPNCredentialsHelper"),
        QStringLiteral("if (-not (Get-ChildItem -Force Cert:/LocalMachine/Root/ |Select-String -SimpleMatch -Quiet "
                       "%1)) { exit 1 }")
            .arg(psLiteral(QStringLiteral("CN=") + commonName)),
        QStringLiteral("Get-VpnConnection -Name %1 -AllUserConnection").arg(psLiteral(name)),
    };
    co_return allSucceeded(co_await runAll(checks));
}

QCoro::Task<bool> ZephyxVpnWindowsPlugin::prepare()
{
    QPointer<ZephyxVpnWindowsPlugin> self(this);
    const QString name = co_await requiredProfileName();
    if (!self)
        co_return false;
    // The host name and the certificate are both checked before the first change to the machine,
    // so a bad setting leaves nothing half done.
    const QString host = tunnelHost();
    const std::optional<QString> ca = builtInCaCertificate(qx::seams::buildSettings().caCertificate());
    if (!ca)
        throw TunnelUnavailable(kForeignCa);
    const QString path = certificateFilePath();
    if (!writePrivateTextIfChanged(path, *ca))
        qx::logger().error(QVariantList{QStringLiteral("prepare"), QStringLiteral("cannot write ") + path});
    const QStringList commands{
        QStringLiteral("Import-Certificate -FilePath %1 -CertStoreLocation Cert:/LocalMachine/Root/")
            .arg(psLiteral(path)),
        QStringLiteral("Add-VpnConnection -Name %1 -ServerAddress %2 -TunnelType Ikev2 -EncryptionLevel Optional "
                       "-AuthenticationMethod Eap -AllUserConnection -RememberCredential -PassThru "
                       "-UseWinlogonCredential $False")
            .arg(psLiteral(name), psLiteral(host)),
    };
    // The results are dropped on purpose: Add-VpnConnection fails when the connection already
    // exists, which is no problem here. The final prepared() decides by what is really in place.
    co_await runAll(commands);
    if (!self)
        co_return false;
    co_return co_await prepared();
}

QCoro::Task<> ZephyxVpnWindowsPlugin::hostsSet(QString server)
{
    const QString host = tunnelHost();
    const QString path = qx::seams::hostsFile();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TunnelUnavailable("The VPN cannot start: the hosts file " + path.toStdString() + " cannot be read ("
                                + file.errorString().toStdString() + ").");
    // Latin-1 maps every byte to one character and back, so entries of others survive the round
    // trip unchanged whatever their encoding.
    const auto text = hostsWithEntry(QString::fromLatin1(file.readAll()), server, host);
    // Closed before the replacement, because Windows can refuse to replace a file that is still
    // open.
    file.close();
    if (!text)
        co_return;
    // A new file beside the old one takes its place in one step, so that the
    // system never reads half a hosts file, and a failed write leaves the old one.
    QSaveFile replacement(path);
    const QByteArray bytes = text->toLatin1();
    // The steps run in this order and stop at the first failure; without a commit() the QSaveFile
    // discards its temporary file.
    if (!replacement.open(QIODevice::WriteOnly) || replacement.write(bytes) != bytes.size() || !replacement.commit())
        throw TunnelUnavailable("The VPN cannot start: the hosts file " + path.toStdString() + " cannot be written ("
                                + replacement.errorString().toStdString()
                                + "). Run the client as an administrator once.");
}

QCoro::Task<> ZephyxVpnWindowsPlugin::connectIkev2EAP(ConnectArgs args)
{
    QPointer<ZephyxVpnWindowsPlugin> self(this);
    const QString name = co_await requiredProfileName();
    if (!self)
        co_return;
    co_await hostsSet(args.server);
    if (!self)
        co_return;
    // The password reaches PowerShell on its standard input, never on a
    // command line or in a file.
    const QString credential = QStringLiteral("Set-VpnConnectionUsernamePassword -connectionname %1 -username %2 "
                                              "-password %3 -domain ''")
                                   .arg(psLiteral(name), psLiteral(args.username), QLatin1String(kPasswordFromInput));
    const QString dial = QStringLiteral("rasdial ") + psLiteral(name);
    qx::RunOptions withPassword;
    // The newline ends the ReadLine() in the PowerShell command. The password "pw" is sent as
    // "cHc=" and a newline.
    withPassword.standardInput = args.password.toUtf8().toBase64() + '\n';
    args.password.clear();
    qx::RunOptions dialling;
    dialling.timeout = kDialTimeout;
    qx::RunOptions dialWithPassword = withPassword;
    dialWithPassword.timeout = kDialTimeout;

    // Stores the credentials and dials in one process, so the long dial timeout applies to both.
    // Its result is not read; the passes below then run the two commands again, one process each,
    // and just the separate dial gets the long timeout there.
    co_await powershell(credential + QStringLiteral("; ") + dial, dialWithPassword);
    const QList<std::pair<QString, qx::RunOptions>> passes{{credential, withPassword}, {dial, dialling}};
    for (const auto &[command, options] : passes) {
        if (!self)
            co_return;
        m_states.add(ZephyxVpnState::connecting);
        const qx::CommandResult r = co_await powershell(command, options);
        // When the separate dial fails, the Network Connections window opens so that the user can
        // connect by hand, as setupHint() announces. A failed credential pass does not open it,
        // and the dial still follows.
        if (command == dial && (!r.started || r.exitCode != 0))
            co_await powershell(QStringLiteral("ncpa.cpl"));
    }
}

QCoro::Task<ZephyxVpnState> ZephyxVpnWindowsPlugin::currentState()
{
    QPointer<ZephyxVpnWindowsPlugin> self(this);
    const QString name = co_await knownProfileName();
    // Without its name there is no connection of ours to ask about.
    if (!self || name.isEmpty())
        co_return ZephyxVpnState::disconnected;
    const qx::CommandResult r = co_await powershell(
        QStringLiteral("$vpn = Get-VpnConnection -Name %1 -AllUserConnection; echo $vpn.ConnectionStatus;")
            .arg(psLiteral(name)));
    // The exit code is not looked at; a failed query is judged by whatever it printed.
    co_return stateFromStatus(QString::fromUtf8(r.stdOut));
}

QCoro::Task<> ZephyxVpnWindowsPlugin::disconnect()
{
    QPointer<ZephyxVpnWindowsPlugin> self(this);
    const QString name = co_await requiredProfileName();
    if (!self)
        co_return;
    // Announced before the command runs, and the command's result is not read. The end of the
    // transition reaches listeners through onConnectivityChanged().
    m_states.add(ZephyxVpnState::disconnecting);
    co_await powershell(QStringLiteral("rasdial %1 /DISCONNECT;").arg(psLiteral(name)));
}

QCoro::Task<std::optional<CharonErrorState>> ZephyxVpnWindowsPlugin::charonErrorState()
{
    co_return CharonErrorState::NO_ERROR;
}

// One event can lead to several queries. If the first finds connecting, that is sent to the
// listeners and the query is repeated after m_pollInterval; once it finds connected, that is sent
// too and the loop ends.
QCoro::Task<> ZephyxVpnWindowsPlugin::onConnectivityChanged(QString kind)
{
    QPointer<ZephyxVpnWindowsPlugin> self(this);
    for (;;) {
        qx::logger().debug(QStringLiteral("onConnectivityChanged: %1, muteXChange: %2")
                               .arg(kind, m_mute ? QStringLiteral("true") : QStringLiteral("false")));
        // Another query is under way and will report the state, so this event, or this round of an
        // older loop, ends here.
        if (m_mute)
            co_return;
        m_mute = true;
        ZephyxVpnState state;
        try {
            state = co_await currentState();
        } catch (const std::exception &e) {
            // The flag must be cleared on failure too, or later events would be ignored until the
            // last listener leaves. No state is sent, so listeners keep the one they had.
            if (self) {
                print(QStringLiteral("currentState catchError ") + QString::fromUtf8(e.what()));
                m_mute = false;
            }
            co_return;
        }
        if (!self)
            co_return;
        // Cleared before the pause below, so an event arriving between two polls is queried at
        // once.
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

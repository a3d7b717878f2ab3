#pragma once

#include "zephyx_vpn_platform_interface.h"

#include "platform/command_runner.h"

#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

namespace zephyx {

// The platform's network-connectivity change events. Production follows
// QNetworkInformation; tests drive their own.
class ConnectivitySource {
public:
    using Handler = std::function<void(const QString &kind)>;
    virtual ~ConnectivitySource() = default;
    virtual void subscribe(Handler handler) = 0;
    virtual void unsubscribe() = 0;
};
std::unique_ptr<ConnectivitySource> systemConnectivitySource();

namespace windows_backend {
constexpr auto kHostsMarker = "### DO NOT EDIT # AUTO UPDATE ###";
// A PowerShell string literal holding `value`: single-quoted, with every
// quote character inside doubled.
QString psLiteral(const QString &value);
// A DNS host name: dot-separated labels of letters, digits and inner
// hyphens, 1 to 63 characters each and at most 253 in all, the last one not
// all digits. Nothing else may go into the hosts file or the VPN profile.
bool isHostName(const QString &name);
// The hosts file text with our entry for `server`, or empty when the file
// stays as it is (already has the entry, `server` is no dotted IPv4 address,
// or `tunnelHost` no host name).
std::optional<QString> hostsWithEntry(const QString &hosts, const QString &server, const QString &tunnelHost);
// The CA certificate to put into the machine's root store for `pem`: the
// build's own text of it when `pem` is exactly one certificate with the
// fingerprint of a CA compiled into the build (current or legacy), else
// empty. The settings file that may override `pem` is the user's to write.
std::optional<QString> builtInCaCertificate(const QString &pem);
// The state from the ConnectionStatus words, in the order they are tested.
ZephyxVpnState stateFromStatus(const QString &output);
// The process name column of Get-Process: the last word of the output.
QString processNameFromGetProcess(const QString &output);
} // namespace windows_backend

// The Windows backend: the system's IKEv2 client through PowerShell, one
// all-user VPN connection whose fixed host name the hosts file points at the
// selected node.
class ZephyxVpnWindowsPlugin final : public QObject, public ZephyxVpnPlatform {
    Q_OBJECT
public:
    static constexpr int kProfileNameChecks = 6;
    static constexpr std::chrono::milliseconds kProfileNameWait{1000};
    static constexpr std::chrono::milliseconds kPollInterval{1000};

    explicit ZephyxVpnWindowsPlugin(std::unique_ptr<ConnectivitySource> connectivity);
    ~ZephyxVpnWindowsPlugin() override;

    StateStream &onStateChanged() override { return m_states; }
    QCoro::Task<ZephyxVpnState> currentState() override;
    QCoro::Task<std::optional<CharonErrorState>> charonErrorState() override;
    QCoro::Task<bool> prepared() override;
    QCoro::Task<bool> prepare() override;
    QCoro::Task<> connectIkev2EAP(ConnectArgs args) override;
    QCoro::Task<> disconnect() override;
    // The system VPN client is made ready once at start-up.
    bool needsPrepare() const override { return false; }
    bool takesEndpointDetails() const override { return true; }
    QString setupHint() const override
    {
        return QStringLiteral(
            "CONNECT the [auto.vpn.**] VPN item in System-Network-Setting MANUALLY if window pops up.");
    }

    // Writes our hosts entry for `server`; throws when the hosts file cannot
    // be read or written.
    QCoro::Task<> hostsSet(QString server);
    // Splits `commands` at ";" and runs every non-blank piece in its own
    // PowerShell process, all at once; results in the order of the pieces.
    QCoro::Task<QList<qx::CommandResult>> run(QString commands);
    // The same for commands already apart (a path may hold a ";").
    QCoro::Task<QList<qx::CommandResult>> runAll(QStringList commands);
    // Finds the process name with Get-Process and sets the profile name.
    QCoro::Task<> lookUpProfileName(qint64 processId);

    QString profileName() const { return m_profileName; }
    // Every operation waits for the name; empty ends the wait as a failed look-up.
    void setProfileName(const QString &name);
    bool muted() const { return m_mute; }
    // Tests shorten the waits.
    void setWaits(std::chrono::milliseconds profileNameWait, std::chrono::milliseconds pollInterval);

Q_SIGNALS:
    // The profile name is known, or the look-up has failed.
    void profileNameSettled();

private:
    // The profile name once known: waits for the look-up for up to
    // kProfileNameChecks × the profile-name wait; empty when it failed or
    // did not finish in time (or the plugin is gone).
    QCoro::Task<QString> knownProfileName();
    // The same, throwing TunnelUnavailable when it is not known.
    QCoro::Task<QString> requiredProfileName();
    QCoro::Task<qx::CommandResult> powershell(QString command, qx::RunOptions options = {});
    QCoro::Task<> onConnectivityChanged(QString kind);
    // The host name the profile dials; throws when the settings hold none.
    QString tunnelHost() const;

    std::unique_ptr<ConnectivitySource> m_connectivity;
    QString m_profileName;
    bool m_profileNameFailed = false;
    StateStream m_states;
    bool m_mute = false;
    std::chrono::milliseconds m_profileNameWait = kProfileNameWait;
    std::chrono::milliseconds m_pollInterval = kPollInterval;
};

} // namespace zephyx

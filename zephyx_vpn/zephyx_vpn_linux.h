#pragma once

#include "zephyx_vpn_platform_interface.h"

#include <QDBusMessage>
#include <QObject>
#include <QStringList>

#include <chrono>

namespace zephyx {

class NmSecretAgent;
class StatePoller;

// What the Linux backend reads from outside commands; pure, so tests can
// feed it recorded output.
namespace linux_backend {
constexpr auto kProfilePrefix = "auto.vpn.";
// The packages `prepared` looks for.
QStringList requiredPackages();
// How many of the required packages dpkg-query lists as wanted for install
// and installed or unpacked ("ii " / "iU "), from its "${db:Status-Abbrev}\t${Package}" lines.
int installedRequiredPackages(const QString &dpkgQueryOutput);
// The state from `nmcli -f active connection show` output and exit code.
ZephyxVpnState stateFromNmcli(int exitCode, const QString &output);
// The UUID of the first connection named `name` in `nmcli -t -f NAME,UUID
// connection show` output (terse escapes undone); empty when there is none.
QString connectionUuid(const QString &nmcliTerseOutput, const QString &name);
// The connection's vpn.data text; empty when a value could change its shape
// (a "," or "=" or a backslash or control character would start another item).
QString vpnData(const ConnectArgs &args, const QString &certificatePath);
// Whether `nmcli connection up` failed because NetworkManager found no agent
// to give it the secrets (from its output, either stream).
bool lackedSecrets(const QString &nmcliOutput);
} // namespace linux_backend

// The Linux backend: NetworkManager with its strongSwan plug-in, driven by
// nmcli (argument lists, no shell) and followed on the system bus.
class ZephyxVpnLinuxPlugin final : public QObject, public ZephyxVpnPlatform {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPollInterval{1000};
    static constexpr auto kBusConnectionName = "zephyx_vpn_nm_client";

    ZephyxVpnLinuxPlugin();
    ~ZephyxVpnLinuxPlugin() override;

    StateStream &onStateChanged() override { return m_states; }
    QCoro::Task<ZephyxVpnState> currentState() override;
    QCoro::Task<std::optional<CharonErrorState>> charonErrorState() override;
    QCoro::Task<bool> prepared() override;
    QCoro::Task<bool> prepare() override;
    QCoro::Task<> connectIkev2EAP(ConnectArgs args) override;
    QCoro::Task<> disconnect() override;
    bool needsPrepare() const override { return true; }
    bool takesEndpointDetails() const override { return true; }
    // What a Linux desktop needs for tunnels.
    static constexpr auto kSetupHint = "Make sure network-manager strongswan is INSTALLED.";
    QString setupHint() const override { return QString::fromLatin1(kSetupHint); }

    QString profileName() const { return m_profileName; }
    void setProfileName(const QString &name) { m_profileName = name; }
    // "auto.vpn." + the trimmed contents of /proc/self/comm.
    static QString profileNameFromProcess();

    // Tests shorten the wait between polls.
    void setPollInterval(std::chrono::milliseconds interval);
    bool listening() const { return m_listening; }
    NmSecretAgent *secretAgent() const { return m_agent; }

private Q_SLOTS:
    void onNmPropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);
    void onNmVpnStateChanged(uint state, uint reason);

private:
    void startListening();
    void stopListening();

    QString m_profileName;
    StateStream m_states;
    NmSecretAgent *m_agent = nullptr;
    StatePoller *m_poller = nullptr;
    bool m_listening = false;
};

} // namespace zephyx

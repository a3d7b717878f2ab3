#pragma once

#include "method_channel.h"
#include "zephyx_vpn_platform_interface.h"

namespace zephyx {

constexpr auto kMethodChannelName = "zephyx_vpn";
constexpr auto kEventChannelName = "zephyx_vpn_states";

// The implementation for Android, iOS and macOS: the native VPN code behind
// the "zephyx_vpn" method channel and the "zephyx_vpn_states" event channel.
class MethodChannelZephyxVpn final : public ZephyxVpnPlatform {
public:
    MethodChannelZephyxVpn();

    StateStream &onStateChanged() override { return m_states; }
    QCoro::Task<ZephyxVpnState> currentState() override;
    QCoro::Task<std::optional<CharonErrorState>> charonErrorState() override;
    QCoro::Task<bool> prepared() override;
    QCoro::Task<bool> prepare() override;
    QCoro::Task<> connectIkev2EAP(ConnectArgs args) override;
    QCoro::Task<> disconnect() override;
    bool needsPrepare() const override { return true; }
    // The native code of iOS and macOS brings the port, the remote id and
    // the certificate itself; Android's takes them from the call.
    bool takesEndpointDetails() const override;
    QString setupHint() const override { return {}; }

    // The "connect" map, in the order the native side reads it.
    static EncodableMap connectMap(const ConnectArgs &args);

private:
    QCoro::Task<bool> askBool(QString method);

    MethodChannel m_channel{QString::fromLatin1(kMethodChannelName)};
    EventChannel m_events{QString::fromLatin1(kEventChannelName)};
    StateStream m_states;
};

} // namespace zephyx

#pragma once

#include "zephyx_vpn.h"

namespace qx::test {

// A VPN plugin that only counts disconnects.
class CountingVpn final : public zephyx::ZephyxVpnPlatform {
public:
    int disconnects = 0;
    zephyx::StateStream stream;
    zephyx::StateStream &onStateChanged() override { return stream; }
    QCoro::Task<zephyx::ZephyxVpnState> currentState() override { co_return zephyx::ZephyxVpnState::disconnected; }
    QCoro::Task<std::optional<zephyx::CharonErrorState>> charonErrorState() override { co_return std::nullopt; }
    QCoro::Task<bool> prepared() override { co_return true; }
    QCoro::Task<bool> prepare() override { co_return true; }
    QCoro::Task<> connectIkev2EAP(zephyx::ConnectArgs) override { co_return; }
    QCoro::Task<> disconnect() override
    {
        ++disconnects;
        co_return;
    }
};

// Puts a CountingVpn into the plugin slot; the slot owns it.
inline CountingVpn *installCountingVpn()
{
    auto vpn = std::make_unique<CountingVpn>();
    CountingVpn *raw = vpn.get();
    zephyx::setPlatformInstance(std::move(vpn));
    return raw;
}

} // namespace qx::test

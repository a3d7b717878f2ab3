/*
 * Stands in for the VPN plugin in client tests: a test sets the state that is reported and reads
 * back how often a disconnect was asked for.
 */
#pragma once

#include "zephyx_vpn.h"

namespace qx::test {

// A VPN plugin that only counts what it is asked to do.
class FakeVpnPlatform final : public zephyx::ZephyxVpnPlatform {
public:
    int disconnects = 0;
    zephyx::ZephyxVpnState state = zephyx::ZephyxVpnState::disconnected;
    zephyx::StateStream &onStateChanged() override { return m_stream; }
    QCoro::Task<zephyx::ZephyxVpnState> currentState() override { co_return state; }
    QCoro::Task<std::optional<zephyx::CharonErrorState>> charonErrorState() override { co_return std::nullopt; }
    QCoro::Task<bool> prepared() override { co_return true; }
    QCoro::Task<bool> prepare() override { co_return true; }
    QCoro::Task<> connectIkev2EAP(zephyx::ConnectArgs) override { co_return; }
    // Only counts: the state stays as the test set it and nothing is sent on the stream.
    QCoro::Task<> disconnect() override
    {
        ++disconnects;
        co_return;
    }

private:
    zephyx::StateStream m_stream;
};

} // namespace qx::test

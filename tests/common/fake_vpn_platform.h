#pragma once

#include "platform/seams.h"
#include "zephyx_vpn_platform_interface.h"

#include <QList>

#include <stdexcept>

namespace qx::test {

// A VPN platform that answers from its fields and records every call.
class FakeVpnPlatform final : public zephyx::ZephyxVpnPlatform {
public:
    zephyx::StateStream stream;
    bool preparedAnswer = true;
    zephyx::ZephyxVpnState current = zephyx::ZephyxVpnState::disconnected;
    std::optional<zephyx::CharonErrorState> error = zephyx::CharonErrorState::NO_ERROR;
    bool failErrorQuery = false;
    // When set, connectIkev2EAP records the call, then throws TunnelUnavailable with it.
    std::optional<std::string> unavailable;

    // Unset, the answers are those of the pretended platform's real plugin:
    // Windows prepares once at start-up, and a platform without any plugin
    // has nothing to prepare; iOS and macOS bring their own endpoint details.
    std::optional<bool> needsPrepareAnswer;
    std::optional<bool> takesEndpointDetailsAnswer;
    QString setupHintAnswer;

    int preparedCalls = 0;
    int prepareCalls = 0;
    int disconnectCalls = 0;
    QList<zephyx::ConnectArgs> connects;

    zephyx::StateStream &onStateChanged() override { return stream; }
    QCoro::Task<zephyx::ZephyxVpnState> currentState() override { co_return current; }
    QCoro::Task<std::optional<zephyx::CharonErrorState>> charonErrorState() override
    {
        if (failErrorQuery)
            throw std::runtime_error("no native handler");
        co_return error;
    }
    QCoro::Task<bool> prepared() override
    {
        ++preparedCalls;
        co_return preparedAnswer;
    }
    QCoro::Task<bool> prepare() override
    {
        ++prepareCalls;
        co_return true;
    }
    QCoro::Task<> connectIkev2EAP(zephyx::ConnectArgs args) override
    {
        connects.append(args);
        if (unavailable)
            throw zephyx::TunnelUnavailable(*unavailable);
        co_return;
    }
    QCoro::Task<> disconnect() override
    {
        ++disconnectCalls;
        co_return;
    }

    bool needsPrepare() const override
    {
        const OsPlatform p = seams::platform();
        return needsPrepareAnswer.value_or(p != OsPlatform::Windows && p != OsPlatform::Other);
    }
    bool takesEndpointDetails() const override
    {
        const OsPlatform p = seams::platform();
        return takesEndpointDetailsAnswer.value_or(p != OsPlatform::Ios && p != OsPlatform::Macos);
    }
    QString setupHint() const override { return setupHintAnswer; }
};

} // namespace qx::test

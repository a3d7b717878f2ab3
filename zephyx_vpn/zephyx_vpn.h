#pragma once

#include "zephyx_vpn_platform_interface.h"

namespace zephyx {

// The process-wide platform slot.
ZephyxVpnPlatform &platformInstance();
// Replaces the slot's implementation (takes ownership).
void setPlatformInstance(std::unique_ptr<ZephyxVpnPlatform> platform);

// Registers the backend of the running platform (Linux, Windows); the other
// platforms keep the channel implementation.
void registerPlatformBackend();

// The facade the application calls: every operation forwards to the slot.
struct ZephyxVpn {
    static QCoro::Task<bool> prepared() { return platformInstance().prepared(); }
    static QCoro::Task<bool> prepare() { return platformInstance().prepare(); }
    static QCoro::Task<> connectIkev2EAP(ConnectArgs args)
    {
        return platformInstance().connectIkev2EAP(std::move(args));
    }
    static QCoro::Task<> disconnect() { return platformInstance().disconnect(); }
    static QCoro::Task<ZephyxVpnState> currentState() { return platformInstance().currentState(); }
    static QCoro::Task<std::optional<CharonErrorState>> charonErrorState()
    {
        return platformInstance().charonErrorState();
    }
    static StateStream &onStateChanged() { return platformInstance().onStateChanged(); }
};

} // namespace zephyx

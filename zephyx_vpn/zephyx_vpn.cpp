#include "zephyx_vpn.h"

#include <stdexcept>

namespace zephyx {

namespace {
std::unique_ptr<ZephyxVpnPlatform> &slot()
{
    static std::unique_ptr<ZephyxVpnPlatform> instance;
    return instance;
}
} // namespace

ZephyxVpnPlatform &platformInstance()
{
    auto &s = slot();
    if (!s)
        throw std::logic_error("no VPN platform registered");
    return *s;
}

void setPlatformInstance(std::unique_ptr<ZephyxVpnPlatform> platform)
{
    if (!platform)
        throw std::invalid_argument("the VPN platform slot needs an implementation");
    slot() = std::move(platform);
}

void registerPlatformBackend()
{
}

} // namespace zephyx

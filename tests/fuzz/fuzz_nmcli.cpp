// What the Linux backend reads from nmcli and dpkg-query: the tunnel state,
// a connection's UUID by name and the count of required packages.
#include "fuzz_support.h"
#include "zephyx_vpn_linux.h"

using namespace zephyx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QList<QString> parts = fuzz::texts(data + 1, size - 1, 2);
    switch (data[0] % 3) {
    case 0: {
        const ZephyxVpnState state = linux_backend::stateFromNmcli(0, parts[1]);
        fuzz::check(state == ZephyxVpnState::connected || state == ZephyxVpnState::connecting
                        || state == ZephyxVpnState::disconnected,
                    "nmcli gives connected, connecting or disconnected", parts[1]);
        fuzz::check(linux_backend::stateFromNmcli(1, parts[1]) == ZephyxVpnState::disconnected,
                    "a failed nmcli means disconnected", parts[1]);
        break;
    }
    case 1: {
        // parts[0] is the name looked for, parts[1] the terse listing.
        const QString uuid = linux_backend::connectionUuid(parts[1], parts[0]);
        fuzz::check(uuid.isEmpty() || parts[1].size() >= parts[0].size() + uuid.size(),
                    "the UUID comes out of the listing", parts[1]);
        break;
    }
    default: {
        const int count = linux_backend::installedRequiredPackages(parts[1]);
        fuzz::check(count >= 0 && count <= int(linux_backend::requiredPackages().size()),
                    "at most every required package is installed", parts[1]);
        break;
    }
    }
    return 0;
}

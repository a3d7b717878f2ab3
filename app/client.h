#pragma once

#include <QString>

#include <functional>

class QQuickWindow;

namespace zephyx {
class ZephyxVpnPlatform;
}

namespace qx {

// What an executable hands the client. A flavour's executable gives only its
// application id; benchmarks also hand in a VPN platform and watch the window.
struct ClientOptions {
    QString applicationId;                        // com.zentari.<flavour>
    zephyx::ZephyxVpnPlatform *vpn = nullptr;     // none: the running platform's backend
    std::function<void(QQuickWindow *)> onWindow; // the window, once loaded
};

// The composition root: builds every layer once, hands it in, and runs the
// event loop; answers the exit code.
int runClient(int argc, char *argv[], const ClientOptions &options);

} // namespace qx

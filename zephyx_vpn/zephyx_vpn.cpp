/*
 * Holds the one VPN backend of the process and chooses it by platform. Registration moves a Linux
 * or Windows plugin into the slot; if the slot is still empty at first use, the channel
 * implementation fills it. Replacing a backend destroys the one before, so a reference from
 * platformInstance() must not be kept across setPlatformInstance().
 */
#include "zephyx_vpn.h"

#include "zephyx_vpn_linux.h"
#include "zephyx_vpn_method_channel.h"
#include "zephyx_vpn_windows.h"

#include "platform/seams.h"
#include "platform/task_group.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdio>
#include <stdexcept>

namespace zephyx {

namespace {
// Built at the first call, which avoids any dependence on the order of static initialisation.
std::unique_ptr<ZephyxVpnPlatform> &slot()
{
    static std::unique_ptr<ZephyxVpnPlatform> instance;
    return instance;
}

void print(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    // Output to a pipe or file is buffered, so without the flush the line could appear much later.
    std::fflush(stdout);
}

void registerLinux()
{
    auto plugin = std::make_unique<ZephyxVpnLinuxPlugin>();
    // The move below empties plugin; this pointer stays valid as long as the slot keeps the
    // object.
    ZephyxVpnLinuxPlugin *linux = plugin.get();
    setPlatformInstance(std::move(plugin));
    // Reading /proc/self/comm cannot block, so it is done here.
    linux->setProfileName(ZephyxVpnLinuxPlugin::profileNameFromProcess());
    print(QStringLiteral("vpn profile name: ") + linux->profileName());
}

void registerWindows()
{
    auto plugin = std::make_unique<ZephyxVpnWindowsPlugin>(systemConnectivitySource());
    ZephyxVpnWindowsPlugin *windows = plugin.get();
    setPlatformInstance(std::move(plugin));
    // The look-up needs the event loop; every operation waits for its answer.
    QMetaObject::invokeMethod(
        windows,
        [windows] {
            // The plugin is also the context object of the queued call, so if it is replaced
            // before the event loop runs, the call is dropped.
            qx::detach(QStringLiteral("vpn profile name"),
                       windows->lookUpProfileName(QCoreApplication::applicationPid()));
        },
        Qt::QueuedConnection);
}
} // namespace

ZephyxVpnPlatform &platformInstance()
{
    auto &s = slot();
    if (!s)
        s = std::make_unique<MethodChannelZephyxVpn>();
    return *s;
}

void setPlatformInstance(std::unique_ptr<ZephyxVpnPlatform> platform)
{
    // The type already admits only classes built through ZephyxVpnPlatform's
    // constructor; an empty value is the one thing left to refuse.
    if (!platform)
        throw std::invalid_argument("the VPN platform slot needs an implementation of ZephyxVpnPlatform");
    slot() = std::move(platform);
}

void registerPlatformBackend()
{
    // Covers what fails during registration itself; the Windows look-up starts later from the
    // event loop, outside this block.
    try {
        switch (qx::seams::platform()) {
        case qx::OsPlatform::Linux: registerLinux(); break;
        case qx::OsPlatform::Windows: registerWindows(); break;
        default: break;
        }
    } catch (const std::exception &e) {
        print(QStringLiteral("`zephyx_vpn` threw an error: %1. The app may not work as expected.")
                  .arg(QString::fromUtf8(e.what())));
        throw;
    }
}

} // namespace zephyx

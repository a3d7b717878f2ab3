/*
 * Names the kind of network connection in use, as a short text. networkType() asks Qt's network
 * information backend first and falls back to judging the interface list when there is no backend
 * or it cannot name the medium. watchNetworkType() reports changes from the same backend.
 */
#include "network_type.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace qx {

namespace {
QNetworkInformation *information()
{
    // Loading is attempted once, even if it fails; without a backend instance() stays null, and
    // callers must check for that.
    static bool tried = false;
    if (!tried) {
        tried = true;
        QNetworkInformation::loadDefaultBackend();
    }
    return QNetworkInformation::instance();
}

// An empty result means undecided and sends networkType() on to the interface list.
QString fromMedium(QNetworkInformation::TransportMedium medium)
{
    switch (medium) {
    case QNetworkInformation::TransportMedium::Ethernet: return QStringLiteral("ethernet");
    case QNetworkInformation::TransportMedium::Cellular: return QStringLiteral("mobile");
    case QNetworkInformation::TransportMedium::WiFi: return QStringLiteral("wifi");
    case QNetworkInformation::TransportMedium::Bluetooth: return QStringLiteral("bluetooth");
    case QNetworkInformation::TransportMedium::Unknown: break;
    }
    return {};
}
} // namespace

QString networkTypeFromInterfaces()
{
    // The kinds are only collected in the loop and ranked afterwards, so the order in which the
    // system lists interfaces does not matter.
    bool vpn = false, wifi = false, ethernet = false, mobile = false, other = false;
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        // Loopback, inactive interfaces and those without an address say nothing about a usable
        // connection.
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)
            || (flags & QNetworkInterface::IsLoopBack) || iface.addressEntries().isEmpty())
            continue;
        const QString name = iface.name();
        switch (iface.type()) {
        case QNetworkInterface::Wifi: wifi = true; continue;
        case QNetworkInterface::Ethernet:
            // Wireless and cellular devices can be listed as Ethernet, so the name prefix decides:
            // "wlan0" counts as wifi, "wwan0" as mobile, "eth0" as ethernet.
            if (name.startsWith(QLatin1String("wl")))
                wifi = true;
            else if (name.startsWith(QLatin1String("ww")))
                mobile = true;
            else
                ethernet = true;
            continue;
        case QNetworkInterface::Virtual:
            // Virtual interfaces also include bridges and the like; only these tunnel prefixes
            // count as a VPN.
            if (name.startsWith(QLatin1String("tun")) || name.startsWith(QLatin1String("wg"))
                || name.startsWith(QLatin1String("ipsec")) || name.startsWith(QLatin1String("ppp")))
                vpn = true;
            else
                other = true;
            continue;
        default: other = true;
        }
    }
    // A tunnel runs on top of another connection, so it must be tested first: "tun0" beside
    // "wlan0" gives "vpn".
    if (vpn)
        return QStringLiteral("vpn");
    if (wifi)
        return QStringLiteral("wifi");
    if (ethernet)
        return QStringLiteral("ethernet");
    if (mobile)
        return QStringLiteral("mobile");
    if (other)
        return QStringLiteral("other");
    return QStringLiteral("none");
}

// Never suspends; the result is ready when the call returns. A known medium ends the search, so
// "vpn" and "other" come only from the interface list.
QCoro::Task<QString> networkType()
{
    if (auto *info = information()) {
        if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
            co_return QStringLiteral("none");
        const QString medium = fromMedium(info->transportMedium());
        if (!medium.isEmpty())
            co_return medium;
    }
    co_return networkTypeFromInterfaces();
}

// Without a backend nothing is connected and onChange is never called. Otherwise copies of it live
// as long as the backend object, with no way to disconnect, so whatever it captures must last that
// long, and it must not be empty. One network switch can trigger both signals.
void watchNetworkType(std::function<void()> onChange)
{
    if (auto *info = information()) {
        QObject::connect(info, &QNetworkInformation::reachabilityChanged, info, [onChange] { onChange(); });
        QObject::connect(info, &QNetworkInformation::transportMediumChanged, info, [onChange] { onChange(); });
    }
}

} // namespace qx

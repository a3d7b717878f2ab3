// The system's connectivity change events for the Windows backend.
#include "zephyx_vpn_windows.h"

#include <QNetworkInformation>

namespace zephyx {

namespace {
// Reachability is tested first, so a disconnected machine gives "none" even while the medium still
// reads as Ethernet. Local or site reachability still reports the medium.
QString kindOf(const QNetworkInformation *info)
{
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return QStringLiteral("none");
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet: return QStringLiteral("ethernet");
    case QNetworkInformation::TransportMedium::WiFi: return QStringLiteral("wifi");
    case QNetworkInformation::TransportMedium::Cellular: return QStringLiteral("mobile");
    case QNetworkInformation::TransportMedium::Bluetooth: return QStringLiteral("bluetooth");
    case QNetworkInformation::TransportMedium::Unknown: break;
    }
    return QStringLiteral("other");
}

// The connections hang on Qt's process-wide QNetworkInformation object, which can outlive this
// one, so they are cut by hand on unsubscribe and on destruction.
class QtConnectivitySource final : public ConnectivitySource {
public:
    ~QtConnectivitySource() override { unsubscribe(); }

    void subscribe(Handler handler) override
    {
        // A new subscription replaces the old one; otherwise both handlers would be called for a
        // change.
        unsubscribe();
        // instance() is null until a backend has been loaded. If none loads, nothing is connected
        // and the handler is not called.
        if (!QNetworkInformation::instance())
            QNetworkInformation::loadDefaultBackend();
        QNetworkInformation *info = QNetworkInformation::instance();
        if (!info)
            return;
        // Holds its own copy of the handler and does not refer to this object. Both signals share
        // it, so a switch from WiFi to Ethernet that also changes reachability calls the handler
        // twice.
        auto notify = [info, handler] { handler(kindOf(info)); };
        m_connections << QObject::connect(info, &QNetworkInformation::reachabilityChanged, info, notify)
                      << QObject::connect(info, &QNetworkInformation::transportMediumChanged, info, notify);
    }

    void unsubscribe() override
    {
        for (const auto &c : std::as_const(m_connections))
            QObject::disconnect(c);
        m_connections.clear();
    }

private:
    QList<QMetaObject::Connection> m_connections;
};
} // namespace

std::unique_ptr<ConnectivitySource> systemConnectivitySource() { return std::make_unique<QtConnectivitySource>(); }

} // namespace zephyx

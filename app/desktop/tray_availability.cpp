/*
 * Finds out over D-Bus whether a tray can show an item and keeps the answer in g_answer. The first
 * trayAvailable() asks in two blocking steps, first whether the watcher service is registered,
 * then for its host property; a failure at either step counts as no tray.
 */
#include "tray_availability.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>

namespace qx::desktop {

namespace {
constexpr int kQueryTimeoutMs = 1000;
constexpr auto kPropertiesInterface = "org.freedesktop.DBus.Properties";

std::optional<bool> g_answer;

bool askSessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(QLatin1String(kWatcherService));
    if (!registered.isValid() || !registered.value())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(QLatin1String(kWatcherService), QLatin1String(kWatcherPath),
                                                      QLatin1String(kPropertiesInterface), QStringLiteral("Get"));
    get.setArguments({QLatin1String(kWatcherService), QLatin1String(kHostProperty)});
    const QDBusReply<QDBusVariant> host = bus.call(get, QDBus::Block, kQueryTimeoutMs);
    return host.isValid() && host.value().variant().toBool();
}
} // namespace

bool trayAvailable()
{
    // A "no" is kept as well: a tray that appears later goes unnoticed until setTrayAvailable() is
    // given an empty value.
    if (!g_answer)
        g_answer = askSessionBus();
    return *g_answer;
}

void setTrayAvailable(std::optional<bool> answer) { g_answer = answer; }

} // namespace qx::desktop

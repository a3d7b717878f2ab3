/*
 * Plays the desktop's notification service and tray watcher on a D-Bus bus and records what is
 * sent to them. start() puts both objects on a thread of their own and then registers them, so
 * calls are answered while the test's thread is busy. The recorded lists are shared between the
 * two threads, so they are touched only under a mutex and handed out as copies.
 */
#include "stand_ins.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>

namespace qx::test {

QString ReceivedNote::dump() const
{
    QStringList hintLines;
    for (auto it = hints.begin(); it != hints.end(); ++it)
        hintLines << it.key() + QLatin1Char('=') + it.value().toString();
    // The last four texts go in with one arg() call, so a "%5" inside a summary is not taken for a
    // placeholder.
    return QStringLiteral("Notify(app_name=\"%1\", replaces_id=%2, app_icon=\"%3\",\n       summary=\"%4\",\n       "
                          "body=\"%5\",\n       hints={%6})\n")
        .arg(appName)
        .arg(replaces)
        .arg(icon, summary, body, hintLines.join(QStringLiteral(", ")));
}

void appendEvidence(const QString &name, const QString &text)
{
    // Without the variable nothing is written. With it, calls using the same name add to one file.
    const QString dir = qEnvironmentVariable("QUARNIX_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QFile f(dir + QLatin1Char('/') + name);
    if (f.open(QIODevice::Append))
        f.write(text.toUtf8());
}

QList<ReceivedNote> StandInNotifications::notes() const
{
    const QMutexLocker lock(&m_mutex);
    return m_notes;
}

quint32 StandInNotifications::Notify(const QString &appName, quint32 replacesId, const QString &appIcon,
                                     const QString &summary, const QString &body, const QStringList &,
                                     const QVariantMap &hints, int)
{
    const QMutexLocker lock(&m_mutex);
    m_notes.append({appName, replacesId, appIcon, summary, body, hints});
    // A replacing note keeps its id and uses up no new one.
    return replacesId ? replacesId : m_nextId++;
}

QStringList StandInWatcher::items() const
{
    const QMutexLocker lock(&m_mutex);
    return m_items;
}

// An item names its bus name, or only its object path on the sender's name.
void StandInWatcher::RegisterStatusNotifierItem(const QString &service, const QDBusMessage &message)
{
    // A path is joined to the sender: ":1.42" and "/Item" give ":1.42/Item".
    const QString item = service.startsWith(QLatin1Char('/')) ? message.service() + service : service;
    const QMutexLocker lock(&m_mutex);
    if (!m_items.contains(item))
        m_items.append(item);
}

StandInDesktop::~StandInDesktop()
{
    // The bus is left before the thread stops. The wait is needed because a QThread must not be
    // destroyed while running.
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_thread.quit();
    m_thread.wait();
}

QString StandInDesktop::start(const QString &busAddress)
{
    m_thread.start();
    notifications.moveToThread(&m_thread);
    watcher.moveToThread(&m_thread);
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, m_connectionName);
    if (!bus.isConnected())
        return QStringLiteral("stand-ins cannot reach the bus: ") + bus.lastError().message();
    // The object is exported before its name is claimed, so a client that sees the name finds it
    // there.
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications,
                            QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.Notifications")))
        return QStringLiteral("notification stand-in: ") + bus.lastError().message();
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
        || !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")))
        return QStringLiteral("watcher stand-in: ") + bus.lastError().message();
    return {};
}

} // namespace qx::test

#pragma once

// Stand-ins for the desktop's services on a private session bus: a
// notification server and a tray watcher. They answer from their own thread
// and bus connection, so that the client's blocking D-Bus calls (Qt's tray
// asks the watcher synchronously) are answered while the test thread waits.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

namespace qx::test {

struct ReceivedNote {
    QString appName;
    quint32 replaces = 0;
    QString icon;
    QString summary;
    QString body;
    QVariantMap hints;

    // The call as text, one argument a line (evidence for a reader).
    QString dump() const;
};

// Appends `text` to <QUARNIX_SCREENSHOT_DIR>/<name> when that is set.
void appendEvidence(const QString &name, const QString &text);

class StandInNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QList<ReceivedNote> notes() const;

public Q_SLOTS:
    quint32 Notify(const QString &appName, quint32 replacesId, const QString &appIcon, const QString &summary,
                   const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout);
    QStringList GetCapabilities() const { return {QStringLiteral("body")}; }
    void CloseNotification(quint32) { }

private:
    mutable QMutex m_mutex;
    QList<ReceivedNote> m_notes;
    quint32 m_nextId = 1;
};

class StandInWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
public:
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const;

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString &service, const QDBusMessage &message);
    void RegisterStatusNotifierHost(const QString &) { }

private:
    mutable QMutex m_mutex;
    QStringList m_items;
};

// Both stand-ins on one connection of their own, served from a thread.
class StandInDesktop {
public:
    ~StandInDesktop();
    // Empty on success, otherwise why not.
    QString start(const QString &busAddress);

    StandInNotifications notifications;
    StandInWatcher watcher;

private:
    QThread m_thread;
    QString m_connectionName = QStringLiteral("stand-in-desktop");
};

} // namespace qx::test

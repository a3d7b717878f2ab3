#pragma once

#include "state.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace qx {

class DataModel;

// Desktop notifications through org.freedesktop.Notifications on the session
// bus: the tunnel came up (with the server's place), went down, or a connect
// failed (with the text of the error dialog). They go out only while the
// window is not the active one: the window says all of it itself. Without a
// notification server nothing breaks; the log gets one warning.
class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    static constexpr auto kService = "org.freedesktop.Notifications";
    static constexpr auto kPath = "/org/freedesktop/Notifications";
    static constexpr int kDefaultExpiry = -1; // the server decides

    struct Note {
        QString summary;
        QString body;
        bool operator==(const Note &) const = default;
    };

    explicit DesktopNotifier(QDBusConnection bus, QObject *parent = nullptr);

    // Asked before each tunnel notification; none counts as "not active".
    void setWindowActive(std::function<bool()> active) { m_windowActive = std::move(active); }
    // Follows the tunnel states and the failed connects of `model`.
    void follow(DataModel *model);

    // What a change of the tunnel from `before` to `now` says, if anything.
    static std::optional<Note> forTransition(zephyx::ZephyxVpnState before, zephyx::ZephyxVpnState now,
                                             const QString &place);
    static Note forFailure(const QString &errorText);
    // The window went to the tray for the first time.
    static Note forTray(const QString &appName);

    // Sends `note` now, whatever the window; each note replaces the previous one.
    void send(const Note &note);

Q_SIGNALS:
    // The server answered `note` with the id `id` (tests, logs).
    void delivered(quint32 id);

private:
    void onStateChanged();
    void sendIfInactive(const Note &note);
    void warnOnce(const QString &why);

    QDBusConnection m_bus;
    std::function<bool()> m_windowActive;
    QPointer<DataModel> m_model;
    zephyx::ZephyxVpnState m_last = zephyx::ZephyxVpnState::disconnected;
    quint32 m_replaces = 0;
    bool m_warned = false;
};

} // namespace qx

#pragma once

#include "desktop_notifier.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>

class QQmlEngine;
class QQuickWindow;

namespace qx {

class SingleInstance;

// The client as a desktop citizen, wired around its window: the tray item
// when the session has a tray, closing to the tray instead of quitting, the
// notifications, and a later start's request for the window.
class DesktopShell : public QObject {
    Q_OBJECT
public:
    static constexpr auto kTrayQml = "qrc:/Quarnix/qml/TrayIcon.qml";
    // Beside the preferences: the tray hint was shown once, ever.
    static constexpr auto kTrayHintMarker = "/tray-hint-shown";

    // `instance` may be null (no hand-over). Notifications go over `bus`.
    DesktopShell(QQmlEngine &engine, QQuickWindow *window, QDBusConnection bus, SingleInstance *instance,
                 QObject *parent = nullptr);

    DesktopNotifier &notifier() { return m_notifier; }
    // The tray item (Qt.labs.platform's SystemTrayIcon), none without a tray.
    QObject *trayItem() const { return m_tray; }

Q_SIGNALS:
    // The window went to the tray instead of closing.
    void hiddenToTray();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadTray(QQmlEngine &engine);
    void goToTray();

    QPointer<QQuickWindow> m_window;
    DesktopNotifier m_notifier;
    QPointer<QObject> m_tray;
    bool m_quitting = false;
};

} // namespace qx

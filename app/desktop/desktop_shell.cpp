// The desktop pieces around the window: tray item, close-to-tray, the
// notifications and the hand-over from a later start.
#include "desktop_shell.h"
#include "single_instance.h"
#include "tray_availability.h"
#include "tray_controller.h"

#include "app_controller.h"
#include "logger/logger.h"
#include "platform/seams.h"

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

namespace qx {

DesktopShell::DesktopShell(QQmlEngine &engine, QQuickWindow *window, QDBusConnection bus, SingleInstance *instance,
                           QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_notifier(std::move(bus))
{
    TrayController *tray = TrayController::instance();
    tray->setWindow(window);
    m_notifier.setWindowActive([this] { return m_window && m_window->isVisible() && m_window->isActive(); });
    AppController::whenModel(this, [this](DataModel *model) { m_notifier.follow(model); });
    if (instance)
        connect(instance, &SingleInstance::showRequested, tray, &TrayController::showWindow);
    if (desktop::trayAvailable()) {
        loadTray(engine);
        window->installEventFilter(this);
        // Qt asks every window to close when the application quits (Quit in
        // the menu, SIGTERM) and gives the quit up when one refuses: that
        // close must go through.
        QCoreApplication::instance()->installEventFilter(this);
    }
}

void DesktopShell::loadTray(QQmlEngine &engine)
{
    QQmlComponent component(&engine, QUrl(QLatin1String(kTrayQml)));
    QObject *tray = component.create();
    if (!tray) {
        logger().warning(QVariantList{QStringLiteral("tray item failed"), component.errorString()});
        return;
    }
    tray->setParent(this);
    m_tray = tray;
}

// With a tray the window's close hides it: the client and the tunnel go on.
// A close while the application quits ends it, the tunnel left as it is.
bool DesktopShell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance()) {
        if (event->type() == QEvent::Quit && !m_quitting) {
            m_quitting = true;
            // A quit that something else refused leaves the window as it was.
            QTimer::singleShot(0, this, [this] { m_quitting = false; });
        }
        return false;
    }
    if (watched == m_window && event->type() == QEvent::Close && m_tray && !m_quitting) {
        event->ignore();
        goToTray();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void DesktopShell::goToTray()
{
    m_window->hide();
    Q_EMIT hiddenToTray();
    QFile marker(seams::dataDir() + QLatin1String(kTrayHintMarker));
    if (marker.exists())
        return;
    m_notifier.send(DesktopNotifier::forTray(QGuiApplication::applicationDisplayName()));
    if (!marker.open(QIODevice::WriteOnly))
        logger().warning(QVariantList{QStringLiteral("tray hint marker"), marker.errorString()});
}

} // namespace qx

// The tray item's decisions: icon, tooltip and menu follow the tunnel state
// and the selected server; the menu's Connect is the switch's command.
#include "tray_controller.h"
#include "tray_availability.h"

#include "app_controller.h"
#include "model/data_model.h"
#include "platform/task_group.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QWindow>

namespace qx {

namespace {
constexpr auto kIconDisconnected = "qrc:/assets/tray/tray-disconnected.png";
constexpr auto kIconConnecting = "qrc:/assets/tray/tray-connecting.png";
constexpr auto kIconConnected = "qrc:/assets/tray/tray-connected.png";
constexpr auto kPlaceSeparator = " \u00B7 "; // a middle dot between state and place

QString tr(const char *text) { return QCoreApplication::translate("Tray", text); }

QString stateText(Tunnel::State state)
{
    switch (state) {
    case Tunnel::State::Connected: return tr("Connected");
    case Tunnel::State::Connecting: return tr("Connecting\u2026");
    case Tunnel::State::Disconnecting: return tr("Disconnecting\u2026");
    case Tunnel::State::Error: return tr("Connection failed");
    // Disconnected leaves the switch for the shared return below, which also gives a value outside
    // the enum a text.
    case Tunnel::State::Disconnected: break;
    }
    return tr("Disconnected");
}
} // namespace

TrayController *TrayController::instance()
{
    // The first call must come after the application object exists: the constructor takes it as
    // parent, and it deletes the controller at its end.
    static TrayController *controller = new TrayController();
    return controller;
}

TrayController *TrayController::create(QQmlEngine *, QJSEngine *)
{
    auto *c = instance();
    // The engine could otherwise take the object as its own and delete it, while C++ code still
    // uses the same instance.
    QQmlEngine::setObjectOwnership(c, QQmlEngine::CppOwnership);
    return c;
}

TrayController::TrayController()
    : QObject(QCoreApplication::instance())
{
    AppController::whenModel(this, [this](DataModel *model) { follow(model); });
}

TrayController::TrayController(DataModel *model, QObject *parent)
    : QObject(parent)
{
    follow(model);
}

void TrayController::follow(DataModel *model)
{
    // Connecting to the same model twice would emit changed() twice for each signal.
    if (m_model == model)
        return;
    m_model = model;
    connect(&model->connection(), &ConnectionController::stateChanged, this, &TrayController::changed);
    connect(model, &DataModel::listenersNotified, this, &TrayController::changed);
    // Readers may already have asked while there was no model and got the disconnected values;
    // this makes them ask again at once.
    Q_EMIT changed();
}

bool TrayController::available() const { return desktop::trayAvailable(); }

Tunnel::State TrayController::state() const
{
    return m_model ? Tunnel::of(m_model->zephyxVpnState()) : Tunnel::State::Disconnected;
}

QUrl TrayController::iconSource() const
{
    // Both transitions share one icon, and an error looks like disconnected; the tooltip's text
    // still tells them apart.
    switch (state()) {
    case Tunnel::State::Connected: return QUrl(QLatin1String(kIconConnected));
    case Tunnel::State::Connecting:
    case Tunnel::State::Disconnecting: return QUrl(QLatin1String(kIconConnecting));
    case Tunnel::State::Disconnected:
    case Tunnel::State::Error: break;
    }
    return QUrl(QLatin1String(kIconDisconnected));
}

QString TrayController::tooltip() const
{
    QString line = stateText(state());
    const QString place = m_model ? m_model->selectedLocation().trimmed() : QString();
    // With a place of Oslo the second line reads "Connected · Oslo"; without one the separator is
    // left out too.
    if (!place.isEmpty())
        line += QString::fromUtf8(kPlaceSeparator) + place;
    return QGuiApplication::applicationDisplayName() + QLatin1Char('\n') + line;
}

QString TrayController::toggleText() const { return m_model && m_model->isVpnOn() ? tr("Disconnect") : tr("Connect"); }

// Connect needs a selected server; a tunnel that is up can always be taken
// down. The command itself checks the rest, as it does for the switch.
bool TrayController::toggleEnabled() const
{
    // With the tunnel up and nothing selected the entry stays enabled, as Disconnect; with it off
    // and nothing selected, or before there is a model, it is disabled.
    return m_model && (m_model->isVpnOn() || !m_model->selectedItem().isEmpty());
}

QString TrayController::showText() const { return tr("Show window"); }

QString TrayController::quitText() const { return tr("Quit"); }

void TrayController::setWindow(QWindow *window) { m_window = window; }

void TrayController::toggle()
{
    // No result comes back here; icon and texts follow once the model's signals lead to changed().
    if (m_model)
        detach(QStringLiteral("toggleVpn"), m_model->connection().toggleVpn());
}

void TrayController::showWindow()
{
    if (!m_window)
        return;
    // show() alone would make a minimized window visible but leave it minimized. The states are a
    // set of flags, hence the bit test.
    if (m_window->windowStates() & Qt::WindowMinimized)
        m_window->showNormal();
    else
        m_window->show();
    // Being visible does not put the window in front or give it the focus, so both are asked for
    // separately.
    m_window->raise();
    m_window->requestActivate();
    Q_EMIT windowShown();
}

// The application's Quit event passes DesktopShell's event filter first, which then lets the
// window close instead of hiding it to the tray.
void TrayController::quit() { QCoreApplication::quit(); }

void TrayController::activated(int reason)
{
    // The context click belongs to the menu, so it must not bring up the window as well; every
    // other kind of activation does.
    if (reason != kContextReason)
        showWindow();
}

} // namespace qx

// Desktop notifications over D-Bus: which tunnel changes say something, and
// the Notify call itself.
#include "desktop_notifier.h"

#include "logger/logger.h"
#include "model/data_model.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>

namespace qx {

namespace {
using zephyx::ZephyxVpnState;

constexpr auto kInterface = "org.freedesktop.Notifications";
constexpr auto kDesktopEntryHint = "desktop-entry";
} // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
}

void DesktopNotifier::follow(DataModel *model)
{
    if (m_model == model)
        return;
    m_model = model;
    // Starts from the state the tunnel is in now, so one that is already up when the model arrives
    // is not announced; only later changes are.
    m_last = model->zephyxVpnState();
    connect(&model->connection(), &ConnectionController::stateChanged, this, &DesktopNotifier::onStateChanged);
    connect(&model->connection(), &ConnectionController::connectFailed, this,
            [this](const QString &text) { sendIfInactive(forFailure(text)); });
}

std::optional<DesktopNotifier::Note> DesktopNotifier::forTransition(ZephyxVpnState before, ZephyxVpnState now,
                                                                    const QString &place)
{
    // Any state other than connected counts as the start of a connect, so a jump straight from
    // disconnected is announced too. A place of " Oslo " is trimmed and gives "The VPN tunnel is
    // up: Oslo."; a blank one gives the sentence without a place.
    if (now == ZephyxVpnState::connected && before != ZephyxVpnState::connected) {
        const QString where = place.trimmed();
        return Note{tr("Connected"),
                    where.isEmpty() ? tr("The VPN tunnel is up.") : tr("The VPN tunnel is up: %1.").arg(where)};
    }
    // Going from connecting to disconnected says nothing here, as the tunnel was never up; a
    // failed attempt is told through connectFailed instead. A normal stop passes connected,
    // disconnecting, disconnected and yields one note, at the last step.
    if (now == ZephyxVpnState::disconnected
        && (before == ZephyxVpnState::connected || before == ZephyxVpnState::disconnecting))
        return Note{tr("Disconnected"), tr("The VPN tunnel is down.")};
    return std::nullopt;
}

DesktopNotifier::Note DesktopNotifier::forFailure(const QString &errorText)
{
    return Note{tr("Connection failed"), errorText};
}

DesktopNotifier::Note DesktopNotifier::forTray(const QString &appName)
{
    return Note{
        tr("%1 is still running").arg(appName),
        tr("The tunnel stays as it is. Open the window from the tray icon; Quit in its menu ends %1.").arg(appName)};
}

void DesktopNotifier::onStateChanged()
{
    if (!m_model)
        return;
    const ZephyxVpnState now = m_model->zephyxVpnState();
    // The new state is stored before anything is decided. A repeated signal with the same state
    // then compares equal and says nothing, and a change held back by the active window is not
    // announced later.
    const ZephyxVpnState before = std::exchange(m_last, now);
    if (const auto note = forTransition(before, now, m_model->selectedLocation()))
        sendIfInactive(*note);
}

void DesktopNotifier::sendIfInactive(const Note &note)
{
    // A note held back here is dropped, not queued. The first test keeps an unset function from
    // being called, which would throw.
    if (m_windowActive && m_windowActive())
        return;
    send(note);
}

void DesktopNotifier::send(const Note &note)
{
    if (!m_bus.isConnected()) {
        warnOnce(QStringLiteral("no session bus"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QLatin1String(kInterface), QStringLiteral("Notify"));
    const QString appId = QGuiApplication::desktopFileName();
    const QVariantMap hints{{QLatin1String(kDesktopEntryHint), appId}};
    // Servers may read markup in a body (links, pictures to fetch); what the
    // service named, such as the node's place, shows as it was written.
    call.setArguments({QGuiApplication::applicationDisplayName(), m_replaces, appId, note.summary,
                       note.body.toHtmlEscaped(), QStringList(), hints, kDefaultExpiry});
    // The call does not block the GUI thread; the answer arrives in finished. As a child of the
    // notifier, a watcher still waiting goes away with it.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<quint32> reply = *w;
        if (reply.isError()) {
            warnOnce(reply.error().message());
            return;
        }
        // The next Notify passes this id, so the server swaps the old note for the new one: after
        // an answer of 7, the next call carries 7. The initial 0 asks for a fresh note.
        m_replaces = reply.value();
        Q_EMIT delivered(m_replaces);
    });
}

void DesktopNotifier::warnOnce(const QString &why)
{
    // The flag is shared by both causes, a missing bus and an error reply, so whichever comes
    // first is the one logged.
    if (std::exchange(m_warned, true))
        return;
    logger().warning(QVariantList{QStringLiteral("desktop notifications unavailable"), why});
}

} // namespace qx

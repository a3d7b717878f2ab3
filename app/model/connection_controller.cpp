// The connection controller: the connect control's command, the handling of
// tunnel states with its reports and analytics, and the status texts.
#include "connection_controller.h"

#include "app_globals.h"
#include "display_helpers.h"
#include "flavours.h"
#include "iso_time.h"
#include "l10n/localizations.h"
#include "logger/logger.h"
#include "node.h"
#include "node_selection.h"
#include "platform/analytics.h"
#include "platform/json_number.h"
#include "platform/preference_store.h"
#include "platform/seams.h"
#include "platform/task_group.h"
#include "tunnel_reactions.h"
#include "usage_reports.h"
#include "user_record.h"

#include <QPointer>

namespace qx {

namespace {
using zephyx::CharonErrorState;
using zephyx::ZephyxVpnState;

// Stands in for a missing node name, device id or e-mail, so a report path still has a value in
// that place.
constexpr auto kUnknown = "unknown";
constexpr auto kDefaultCountryCode = "US";
constexpr auto kAnalyticsMethod = "ZephyxVpn";
// Width of a duration such as 00:05:03; connectDuration() pads shorter texts up to it.
constexpr int kDurationMinWidth = 8;
// Store keys for the three values that outlive the process. The constructor and the setters must
// use the same keys, or the state is lost between starts.
constexpr auto kZephyxVpnState = "zephyxVpnState";
constexpr auto kCharonErrorState = "charonErrorState";
constexpr auto kLasttimeConnected = "lasttimeConnected";

// On other platforms toggleVpn() sends nothing and applyState() settles on the error state without
// asking the plugin.
bool isSupported(OsPlatform p)
{
    return p == OsPlatform::Android || p == OsPlatform::Ios || p == OsPlatform::Macos || p == OsPlatform::Linux
           || p == OsPlatform::Windows;
}

// An empty text counts as missing, so callers can chain value_or() and still reach their fallback
// when the field exists but is blank.
std::optional<QString> textValue(const QJsonObject &record, const char *key)
{
    const QJsonValue v = record.value(QLatin1String(key));
    if (!v.isString() || v.toString().isEmpty())
        return std::nullopt;
    return v.toString();
}

// The text form a log line or a port argument gives a value.
QString plainText(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    // Numbers are written as integers: a JSON port of 9000 gives "9000", with no decimal part.
    if (v.isDouble())
        return QString::number(jsonInteger(v, 0));
    // Anything else ends here, including a missing key, null and booleans.
    return QStringLiteral("null");
}

// The port is kept as text in the node, and empty means none was given: the connect then uses
// "9000".
QString portText(const Node &node)
{
    return node.port.isEmpty() ? QString::number(ConnectionController::kDefaultVpnPort) : node.port;
}

QString nodeSegment(const QJsonObject &node) { return pathValue(nasnameOf(node).value_or(QLatin1String(kUnknown))); }

// Unlike reportingSegment(), this never falls back to or prefers the e-mail.
QString deviceSegment(const ConnectionAccount &a)
{
    return pathValue(textValue(a.deviceInfo(), "deviceid").value_or(QLatin1String(kUnknown)));
}

// Reports name the account by e-mail, else the device.
QString reportingSegment(const ConnectionAccount &a)
{
    // The inner value_or() also covers a user record whose e-mail is an empty string: the device
    // id is used then, and "unknown" when that is missing too.
    return pathValue(textValue(a.userInfo(), "email")
                         .value_or(textValue(a.deviceInfo(), "deviceid").value_or(QLatin1String(kUnknown))));
}
} // namespace

// Restores the last known values without asking the plugin, so after a restart they describe the
// previous process until applyState() runs without an argument. The references must outlive the
// controller, which owns none of them.
ConnectionController::ConnectionController(PreferenceStore &store, NodeSelection &nodes, zephyx::ZephyxVpnPlatform &vpn,
                                           ConnectionAccount &account, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_nodes(nodes)
    , m_vpn(vpn)
    , m_account(account)
{
    // A text that names no state, or no error, reads as the default.
    m_state = zephyx::zephyxVpnStateFromText(m_store.string(QLatin1String(kZephyxVpnState)))
                  .value_or(ZephyxVpnState::disconnected);
    m_error = zephyx::charonErrorStateFromText(m_store.string(QLatin1String(kCharonErrorState)))
                  .value_or(CharonErrorState::NO_ERROR);
    // With no stored text the connect time stays unset, and connectDuration() returns an empty
    // string.
    const QJsonValue since = m_store.value(QLatin1String(kLasttimeConnected));
    if (since.isString())
        m_connectedSince = parseIso(since.toString());
}

// The text written here is what the constructor reads back, so textForm() and
// zephyxVpnStateFromText() have to agree; a text that cannot be read turns into disconnected at
// the next start.
void ConnectionController::setState(ZephyxVpnState state)
{
    m_state = state;
    m_store.setValue(QLatin1String(kZephyxVpnState), zephyx::textForm(state));
}

void ConnectionController::setError(CharonErrorState error)
{
    m_error = error;
    m_store.setValue(QLatin1String(kCharonErrorState), zephyx::textForm(error));
}

void ConnectionController::setConnectedSince(const QDateTime &t)
{
    m_connectedSince = t;
    m_store.setValue(QLatin1String(kLasttimeConnected), toIsoLocal(t));
}

void ConnectionController::sendReport(const QString &path) const { sendUsageReport(m_account.getDioBase(), path); }

// Builds the event from the currently selected node, so it has to be called while the node it
// concerns is still selected.
void ConnectionController::logConnectionEvent(const QString &name) const
{
    // No analytics layer means no event; the usage reports do not depend on it.
    Analytics *analytics = m_account.analyticsObserver();
    if (!analytics)
        return;
    const QJsonObject node = m_nodes.selected();
    QVariantMap parameters{{QStringLiteral("method"), QLatin1String(kAnalyticsMethod)}};
    const std::pair<const char *, const char *> fields[] = {
        {"nodeip", "nasname"}, {"port", "port"}, {"serverid", "serverid"}};
    for (const auto &[parameter, key] : fields) {
        // Fields the node lacks are left out of the event instead of being sent as null.
        const QJsonValue v = node.value(QLatin1String(key));
        if (!v.isUndefined() && !v.isNull())
            parameters.insert(QLatin1String(parameter), v.toVariant());
    }
    // Added last, so a device entry would replace a node entry of the same name.
    const QJsonObject device = m_account.deviceInfoMin();
    for (auto it = device.begin(); it != device.end(); ++it)
        parameters.insert(it.key(), it.value().toVariant());
    analytics->logEvent(name, parameters);
}

// When the system cannot bring up any tunnel, nothing else would ever tell
// the user: the state goes back to disconnected and an alert says why.
// Other failures pass on to the caller.
QCoro::Task<> ConnectionController::connectOrExplain(zephyx::ConnectArgs args)
{
    // The controller may be destroyed while the coroutine is suspended. This local pointer then
    // becomes null, and it is checked before members are used again after a wait.
    const QPointer<ConnectionController> self(this);
    QString unavailable;
    try {
        co_await m_vpn.connectIkev2EAP(std::move(args));
        co_return;
    } catch (const zephyx::TunnelUnavailable &e) {
        // The text is copied out because the exception ends with its handler, and C++ does not
        // allow co_await inside a handler, so the recovery has to run after it.
        unavailable = QString::fromUtf8(e.what());
    }
    logger().error(QVariantList{QStringLiteral("connectIkev2EAP failed"), unavailable});
    if (!self)
        co_return;
    // Runs the normal transition, so reports and redraw follow the same path as a state sent by
    // the plugin.
    co_await applyState(ZephyxVpnState::disconnected);
    if (self)
        Q_EMIT connectFailed(unavailable);
    // From here on no member is used, so the alert is shown even if the controller has gone in the
    // meantime.
    const std::optional<quint32> colour = reactionButtonColour();
    co_await alertService().showAlert(QStringLiteral("VPN ") + l10n::text("fail"), unavailable, QStringLiteral("OK"),
                                      QString(), colour);
}

void ConnectionController::disconnectDetached() { detach(QStringLiteral("disconnect failed"), m_vpn.disconnect()); }

QCoro::Task<> ConnectionController::toggleVpn()
{
    const QPointer<ConnectionController> self(this);
    // Preparation comes before the node and the state are read, so a selection or state that
    // changes during the wait is the one acted on.
    if (m_vpn.needsPrepare()) {
        const bool ready = co_await m_vpn.prepared();
        if (!self)
            co_return;
        if (!ready) {
            co_await m_vpn.prepare();
            if (!self)
                co_return;
        }
    }

    const QJsonObject node = m_nodes.selected();
    const Node selected = Node::fromJson(node);
    const QJsonObject user = m_account.userInfo();
    // Each credential falls back separately: a node's own value wins, and an empty one is replaced
    // by the value in the user record.
    const QString username = !selected.username.isEmpty() ? selected.username : UserRecord::fromJson(user).username;
    const QString password =
        !selected.vpnPassword.isEmpty() ? selected.vpnPassword : textValue(user, "vpnpassword").value_or(QString());
    const auto server = selected.identity();
    // Connecting counts as on, so a second press during a slow connect cancels it instead of
    // starting another.
    const bool connect = !isVpnOn();
    // Nothing to connect to; a tunnel that is up can always be taken down.
    if (connect && !server)
        co_return;

    const QString country =
        selected.countryCode.isEmpty() ? QString::fromLatin1(kDefaultCountryCode) : selected.countryCode;
    // The display name of the connection, made of the flavour id followed by the country and the
    // masked server in brackets. The country defaults to US here only, not in the node record.
    const QString name = flavourIdOf(globals().packageInfo.packageName) + QStringLiteral(" (") + country
                         + QLatin1Char(' ') + ipMask(server.value_or(QString())) + QLatin1Char(')');
    logger().debug(QStringList{server.value_or(QStringLiteral("null")), username,
                               plainText(node.value(QStringLiteral("port"))),
                               plainText(node.value(QStringLiteral("serverid")))}
                       .join(QStringLiteral(", ")));
    // Leaves before the first report or event, so an unsupported platform causes no traffic.
    if (!isSupported(seams::platform()))
        co_return;

    if (connect) {
        // The start report and event go out before the attempt, so they count attempts;
        // applyState() sends the "estab" report once the tunnel is up.
        sendReport(QStringLiteral("/logconn/start/") + nodeSegment(node) + QStringLiteral("/?deviceid=")
                   + reportingSegment(m_account));
        logConnectionEvent(QStringLiteral("connecting"));
        // Dereferencing server is valid because a connect without one has already returned. The
        // three empty fields stay empty unless the platform takes endpoint details.
        zephyx::ConnectArgs args{*server, username, password, name, {}, {}, {}};
        if (m_vpn.takesEndpointDetails()) {
            args.port = portText(selected);
            if (!selected.serverId.isEmpty())
                args.remoteid = selected.serverId;
            // Nodes with their own account are checked against the legacy CA, the others against
            // the current one.
            args.certificate = selected.hasOwnAccount ? m_account.legacyCaCertificate() : m_account.caCertificate();
        }
        // Not awaited: toggleVpn() ends while the attempt runs on. The arguments are moved into
        // the coroutine, which needs its own copy after this frame is gone.
        detach(QStringLiteral("connectIkev2EAP failed"), connectOrExplain(std::move(args)));
    } else {
        // The stop report always names the device, never the account.
        sendReport(QStringLiteral("/logconn/stop/") + nodeSegment(node) + QStringLiteral("/?deviceid=")
                   + deviceSegment(m_account));
        logConnectionEvent(QStringLiteral("disconnecting"));
        disconnectDetached();
    }
}

QCoro::Task<> ConnectionController::applyState(std::optional<ZephyxVpnState> state)
{
    const QPointer<ConnectionController> self(this);
    // Ends without a report, an event or a notification.
    if (!isSupported(seams::platform())) {
        setState(ZephyxVpnState::error);
        setError(CharonErrorState::NO_ERROR);
        co_return;
    }
    // Kept before anything is written, because the transitions below depend on where the state
    // came from.
    const ZephyxVpnState old = m_state;
    if (!state) {
        // Both questions go out at once.
        auto current = m_vpn.currentState();
        auto error = m_vpn.charonErrorState();
        const ZephyxVpnState s = co_await current;
        const std::optional<CharonErrorState> e = co_await error;
        if (!self)
            co_return;
        setState(s);
        // When the plugin is asked for everything, no answer about the error clears the old one;
        // in the other branch the stored error stays.
        setError(e.value_or(CharonErrorState::NO_ERROR));
    } else {
        // Stored before the wait, so isVpnOn() and the status texts already see the new state
        // while the error is being fetched.
        setState(*state);
        std::optional<CharonErrorState> e;
        try {
            e = co_await m_vpn.charonErrorState();
        } catch (const std::exception &ex) {
            // Counts as no answer: the stored error stays.
            logger().error(QVariantList{QStringLiteral("charonErrorState failed"), QString::fromUtf8(ex.what())});
        }
        if (!self)
            co_return;
        if (e)
            setError(*e);
    }

    const ZephyxVpnState now = m_state;
    if (now == ZephyxVpnState::error) {
        // The tunnel is taken down before the report is awaited, so a slow request does not hold
        // it up. The path carries m_error, which is why the error was updated first.
        disconnectDetached();
        const QString path = QStringLiteral("/logconn/error/") + nodeSegment(m_nodes.selected())
                             + QStringLiteral("/?deviceid=") + reportingSegment(m_account) + QStringLiteral("&error=")
                             + pathValue(zephyx::textForm(m_error));
        co_await usageReport(m_account.getDioBase(), path);
        if (!self)
            co_return;
    } else if (now == ZephyxVpnState::disconnected
               && (old == ZephyxVpnState::disconnecting || old == ZephyxVpnState::connected)) {
        // Reached only from disconnecting or connected; an attempt that falls from connecting
        // straight to disconnected sends no such event.
        logConnectionEvent(QStringLiteral("disconnected"));
        // A clean end refreshes the user record; after an error the refresh is skipped.
        if (m_error == CharonErrorState::NO_ERROR)
            detach(QStringLiteral("update_userInfo failed"), m_account.update_userInfo(true));
    } else if (now == ZephyxVpnState::connected && old != ZephyxVpnState::connected) {
        // Only on entering connected. After a restart with the tunnel still up, the restored state
        // is already connected, so the stored start time is kept and the duration runs on.
        setConnectedSince(seams::now());
        logConnectionEvent(QStringLiteral("connected"));
        m_nodes.insertRecent(m_nodes.selected());
        sendReport(QStringLiteral("/logconn/estab/") + nodeSegment(m_nodes.selected()) + QStringLiteral("/?deviceid=")
                   + reportingSegment(m_account));
    }

    // A repeated state changes nothing on screen. The notification comes last, so the screens
    // redraw with the new connect time and recent nodes.
    if (now != old) {
        logger().debug(QStringLiteral("after set zephyxVpnState=") + zephyx::textForm(now)
                       + QStringLiteral(", charonErrorState=") + zephyx::textForm(m_error)
                       + QStringLiteral(", next call notifyListeners()"));
        Q_EMIT stateChanged();
        m_account.notifyListeners();
    }
}

bool ConnectionController::isVpnOn() const
{
    const ZephyxVpnState s = state();
    return s == ZephyxVpnState::connected || s == ZephyxVpnState::connecting;
}

QString ConnectionController::vpnStatusString() const
{
    switch (state()) {
    case ZephyxVpnState::connected: return connectDuration();
    case ZephyxVpnState::connecting:
    case ZephyxVpnState::disconnecting: return zephyx::name(state());
    default: return QString();
    }
}

QString ConnectionController::connectDuration() const
{
    // Hours are not wrapped at a day. For 303 seconds the parts give "0:05:03", which the padding
    // turns into "00:05:03"; 123 hours give "123:00:00", already wider than the minimum.
    if (!m_connectedSince)
        return QString();
    // A clock set back reads as no time at all.
    const qint64 secs = std::max<qint64>(0, m_connectedSince->msecsTo(seams::now()) / 1000);
    const QString text = QStringLiteral("%1:%2:%3")
                             .arg(secs / 3600)
                             .arg((secs / 60) % 60, 2, 10, QLatin1Char('0'))
                             .arg(secs % 60, 2, 10, QLatin1Char('0'));
    return text.rightJustified(kDurationMinWidth, QLatin1Char('0'));
}

void ConnectionController::checkQuotaWhileConnected()
{
    if (state() != ZephyxVpnState::connected)
        return;
    const QDateTime now = seams::now();
    // Whole minutes, rounded down: 119 seconds count as 1 and wait, 120 count as 2 and fetch.
    if (m_account.userInfoCheckTime().secsTo(now) / 60 < kQuotaCheckMinutes)
        return;
    detach(QStringLiteral("update_userInfo"), m_account.update_userInfo(false));
    // Stamped without waiting for the fetch, so the call one second later does not start another,
    // even if this one is slow or fails.
    m_account.setUserInfoCheckTime(now);
}

} // namespace qx

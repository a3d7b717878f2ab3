// The connection controller: the connect control's command, the handling of
// tunnel states with its reports and analytics, and the status texts.
#include "connection_controller.h"

#include "data_model.h"
#include "display_helpers.h"
#include "l10n/localizations.h"
#include "logger/logger.h"
#include "node_list.h"
#include "platform/analytics.h"
#include "platform/json_number.h"
#include "platform/seams.h"
#include "platform/task_group.h"
#include "tunnel_reactions.h"
#include "usage_reports.h"

#include <QPointer>

namespace qx {

namespace {
using zephyx::CharonErrorState;
using zephyx::ZephyxVpnState;

constexpr auto kUnknown = "unknown";
constexpr auto kDefaultCountryCode = "US";
constexpr auto kAnalyticsMethod = "ZephyxVpn";
constexpr int kDurationMinWidth = 8;

bool isSupported(OsPlatform p)
{
    return p == OsPlatform::Android || p == OsPlatform::Ios || p == OsPlatform::Macos || p == OsPlatform::Linux
           || p == OsPlatform::Windows;
}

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
    if (v.isDouble())
        return QString::number(jsonInteger(v, 0));
    return QStringLiteral("null");
}

QString portText(const Node &node)
{
    return node.port.isEmpty() ? QString::number(ConnectionController::kDefaultVpnPort) : node.port;
}

QString nodeSegment(const QJsonObject &node) { return pathValue(nasnameOf(node).value_or(QLatin1String(kUnknown))); }

QString deviceSegment(const DataModel &m)
{
    return pathValue(textValue(m.deviceInfo(), "deviceid").value_or(QLatin1String(kUnknown)));
}

// Reports name the account by e-mail, else the device.
QString reportingSegment(const DataModel &m)
{
    return pathValue(textValue(m.userInfo(), "email")
                         .value_or(textValue(m.deviceInfo(), "deviceid").value_or(QLatin1String(kUnknown))));
}
} // namespace

ConnectionController::ConnectionController(DataModel &model, zephyx::ZephyxVpnPlatform &vpn, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_vpn(vpn)
{
}

void ConnectionController::logConnectionEvent(const QString &name) const
{
    Analytics *analytics = m_model.analyticsObserver();
    if (!analytics)
        return;
    const QJsonObject node = m_model.selectedItem();
    QVariantMap parameters{{QStringLiteral("method"), QLatin1String(kAnalyticsMethod)}};
    const std::pair<const char *, const char *> fields[] = {
        {"nodeip", "nasname"}, {"port", "port"}, {"serverid", "serverid"}};
    for (const auto &[parameter, key] : fields) {
        const QJsonValue v = node.value(QLatin1String(key));
        if (!v.isUndefined() && !v.isNull())
            parameters.insert(QLatin1String(parameter), v.toVariant());
    }
    const QJsonObject device = m_model.deviceInfoMin();
    for (auto it = device.begin(); it != device.end(); ++it)
        parameters.insert(it.key(), it.value().toVariant());
    analytics->logEvent(name, parameters);
}

// When the system cannot bring up any tunnel, nothing else would ever tell
// the user: the state goes back to disconnected and an alert says why.
// Other failures pass on to the caller.
QCoro::Task<> ConnectionController::connectOrExplain(zephyx::ConnectArgs args)
{
    const QPointer<ConnectionController> self(this);
    QString unavailable;
    try {
        co_await m_vpn.connectIkev2EAP(std::move(args));
        co_return;
    } catch (const zephyx::TunnelUnavailable &e) {
        unavailable = QString::fromUtf8(e.what());
    }
    logger().error(QVariantList{QStringLiteral("connectIkev2EAP failed"), unavailable});
    if (!self)
        co_return;
    co_await update_zephyxVpnState(ZephyxVpnState::disconnected);
    if (self)
        Q_EMIT connectFailed(unavailable);
    const std::optional<quint32> colour = reactionButtonColour();
    co_await alertService().showAlert(QStringLiteral("VPN ") + l10n::text("fail"), unavailable, QStringLiteral("OK"),
                                      QString(), colour);
}

void ConnectionController::disconnectDetached() { detach(QStringLiteral("disconnect failed"), m_vpn.disconnect()); }

QCoro::Task<> ConnectionController::toggleVpn()
{
    const QPointer<ConnectionController> self(this);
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

    const QJsonObject node = m_model.selectedItem();
    const Node selected = Node::fromJson(node);
    const QJsonObject user = m_model.userInfo();
    const QString username = !selected.username.isEmpty() ? selected.username : UserRecord::fromJson(user).username;
    const QString password =
        !selected.vpnPassword.isEmpty() ? selected.vpnPassword : textValue(user, "vpnpassword").value_or(QString());
    const auto server = selected.identity();
    const bool connect = !isVpnOn();
    // Nothing to connect to; a tunnel that is up can always be taken down.
    if (connect && !server)
        co_return;

    const QString country =
        selected.countryCode.isEmpty() ? QString::fromLatin1(kDefaultCountryCode) : selected.countryCode;
    const QString name = m_model.flavourId() + QStringLiteral(" (") + country + QLatin1Char(' ')
                         + ipMask(server.value_or(QString())) + QLatin1Char(')');
    logger().debug(QStringList{server.value_or(QStringLiteral("null")), username,
                               plainText(node.value(QStringLiteral("port"))),
                               plainText(node.value(QStringLiteral("serverid")))}
                       .join(QStringLiteral(", ")));
    if (!isSupported(seams::platform()))
        co_return;

    if (connect) {
        sendUsageReport(m_model, QStringLiteral("/logconn/start/") + nodeSegment(node) + QStringLiteral("/?deviceid=")
                                     + reportingSegment(m_model));
        logConnectionEvent(QStringLiteral("connecting"));
        zephyx::ConnectArgs args{*server, username, password, name, {}, {}, {}};
        if (m_vpn.takesEndpointDetails()) {
            args.port = portText(selected);
            if (!selected.serverId.isEmpty())
                args.remoteid = selected.serverId;
            args.certificate = selected.hasOwnAccount ? m_model.legacyCaCertificate() : m_model.caCertificate();
        }
        detach(QStringLiteral("connectIkev2EAP failed"), connectOrExplain(std::move(args)));
    } else {
        // The stop report always names the device, never the account.
        sendUsageReport(m_model, QStringLiteral("/logconn/stop/") + nodeSegment(node) + QStringLiteral("/?deviceid=")
                                     + deviceSegment(m_model));
        logConnectionEvent(QStringLiteral("disconnecting"));
        disconnectDetached();
    }
}

QCoro::Task<> ConnectionController::update_zephyxVpnState(std::optional<ZephyxVpnState> state)
{
    const QPointer<ConnectionController> self(this);
    if (!isSupported(seams::platform())) {
        m_model.setZephyxVpnState(ZephyxVpnState::error);
        m_model.setCharonErrorState(CharonErrorState::NO_ERROR);
        co_return;
    }
    const ZephyxVpnState old = m_model.zephyxVpnState();
    if (!state) {
        // Both questions go out at once.
        auto current = m_vpn.currentState();
        auto error = m_vpn.charonErrorState();
        const ZephyxVpnState s = co_await current;
        const std::optional<CharonErrorState> e = co_await error;
        if (!self)
            co_return;
        m_model.setZephyxVpnState(s);
        m_model.setCharonErrorState(e.value_or(CharonErrorState::NO_ERROR));
    } else {
        m_model.setZephyxVpnState(*state);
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
            m_model.setCharonErrorState(*e);
    }

    const ZephyxVpnState now = m_model.zephyxVpnState();
    if (now == ZephyxVpnState::error) {
        disconnectDetached();
        co_await usageReport(m_model, QStringLiteral("/logconn/error/") + nodeSegment(m_model.selectedItem())
                                          + QStringLiteral("/?deviceid=") + reportingSegment(m_model)
                                          + QStringLiteral("&error=")
                                          + pathValue(zephyx::textForm(m_model.charonErrorState())));
        if (!self)
            co_return;
    } else if (now == ZephyxVpnState::disconnected
               && (old == ZephyxVpnState::disconnecting || old == ZephyxVpnState::connected)) {
        logConnectionEvent(QStringLiteral("disconnected"));
        if (m_model.charonErrorState() == CharonErrorState::NO_ERROR)
            detach(QStringLiteral("update_userInfo failed"), m_model.update_userInfo());
    } else if (now == ZephyxVpnState::connected && old != ZephyxVpnState::connected) {
        m_model.setLasttimeConnected(seams::now());
        logConnectionEvent(QStringLiteral("connected"));
        m_model.insert_nodeLatest(m_model.selectedItem());
        sendUsageReport(m_model, QStringLiteral("/logconn/estab/") + nodeSegment(m_model.selectedItem())
                                     + QStringLiteral("/?deviceid=") + reportingSegment(m_model));
    }

    if (now != old) {
        logger().debug(QStringLiteral("after set zephyxVpnState=") + zephyx::textForm(now)
                       + QStringLiteral(", charonErrorState=") + zephyx::textForm(m_model.charonErrorState())
                       + QStringLiteral(", next call notifyListeners()"));
        Q_EMIT stateChanged();
        m_model.notifyListeners();
    }
}

zephyx::ZephyxVpnState ConnectionController::state() const { return m_model.zephyxVpnState(); }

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
    const auto since = m_model.lasttimeConnected();
    if (!since)
        return QString();
    // A clock set back reads as no time at all.
    const qint64 secs = std::max<qint64>(0, since->msecsTo(seams::now()) / 1000);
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
    if (m_model.userInfoCheckTime().secsTo(now) / 60 < kQuotaCheckMinutes)
        return;
    detach(QStringLiteral("update_userInfo"), m_model.update_userInfo(false));
    m_model.setUserInfoCheckTime(now);
}

} // namespace qx

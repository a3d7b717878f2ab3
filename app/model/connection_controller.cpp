// The connection controller: the connect control's command, the handling of
// tunnel states with its reports and analytics, and the status texts.
#include "data_model.h"

#include "display_helpers.h"
#include "l10n/localizations.h"
#include "logger/logger.h"
#include "node_list.h"
#include "platform/analytics.h"
#include "platform/seams.h"
#include "tunnel_reactions.h"
#include "zephyx_vpn.h"

#include <QPointer>

namespace qx {

namespace {
using zephyx::CharonErrorState;
using zephyx::ZephyxVpn;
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
        return QString::number(v.toInteger());
    return QStringLiteral("null");
}

QString portText(const QJsonObject &node)
{
    const QJsonValue port = node.value(QStringLiteral("port"));
    if (port.isString() && !port.toString().isEmpty())
        return port.toString();
    if (port.isDouble())
        return QString::number(port.toInteger());
    return QString::number(DataModel::kDefaultVpnPort);
}

// Awaits a plugin call that nobody else waits for, so that its failure is
// logged instead of lost.
QCoro::Task<> unattended(QCoro::Task<> task, QString label)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        logger().error(QVariantList{label, QString::fromUtf8(e.what())});
    }
}

// The connect call, detached like the others. When the system cannot bring
// up any tunnel, nothing else would ever tell the user: the state goes back
// to disconnected and an alert says why.
QCoro::Task<> connectUnattended(QPointer<DataModel> model, zephyx::ConnectArgs args)
{
    QString unavailable;
    try {
        co_await ZephyxVpn::connectIkev2EAP(std::move(args));
        co_return;
    } catch (const zephyx::TunnelUnavailable &e) {
        unavailable = QString::fromUtf8(e.what());
    } catch (const std::exception &e) {
        logger().error(QVariantList{QStringLiteral("connectIkev2EAP failed"), QString::fromUtf8(e.what())});
        co_return;
    }
    logger().error(QVariantList{QStringLiteral("connectIkev2EAP failed"), unavailable});
    if (!model)
        co_return;
    try {
        co_await model->update_zephyxVpnState(ZephyxVpnState::disconnected);
    } catch (const std::exception &e) {
        logger().error(QVariantList{QStringLiteral("update_zephyxVpnState failed"), QString::fromUtf8(e.what())});
    }
    const std::optional<quint32> colour =
        seams::platform() == OsPlatform::Ios ? std::nullopt : std::optional<quint32>(kReactionButtonColour);
    co_await alertService().showAlert(QStringLiteral("VPN ") + l10n::text("fail"), unavailable, QStringLiteral("OK"),
                                      QString(), colour);
}

// A usage report: sent, never retried, its answer and failure ignored.
QCoro::Task<> report(HttpClient client, QString path)
{
    try {
        co_await client.get(path);
    } catch (...) {
    }
}

QString nodeSegment(const QJsonObject &node) { return pathValue(nasnameOf(node).value_or(QLatin1String(kUnknown))); }

// Reports name the account by e-mail, else the device.
QString reportingId(const DataModel &m)
{
    return pathValue(textValue(m.userInfo(), "email")
                         .value_or(textValue(m.deviceInfo(), "deviceid").value_or(QLatin1String(kUnknown))));
}

void logConnectionEvent(const DataModel &m, const QString &name)
{
    Analytics *analytics = m.analyticsObserver();
    if (!analytics)
        return;
    const QJsonObject node = m.selectedItem();
    QVariantMap parameters{{QStringLiteral("method"), QLatin1String(kAnalyticsMethod)}};
    const std::pair<const char *, const char *> fields[] = {
        {"nodeip", "nasname"}, {"port", "port"}, {"serverid", "serverid"}};
    for (const auto &[parameter, key] : fields) {
        const QJsonValue v = node.value(QLatin1String(key));
        if (!v.isUndefined() && !v.isNull())
            parameters.insert(QLatin1String(parameter), v.toVariant());
    }
    const QJsonObject device = m.deviceInfoMin();
    for (auto it = device.begin(); it != device.end(); ++it)
        parameters.insert(it.key(), it.value().toVariant());
    analytics->logEvent(name, parameters);
}
} // namespace

QCoro::Task<> DataModel::toggleVpn()
{
    const QPointer<DataModel> self(this);
    const OsPlatform platform = seams::platform();
    // Windows gets ready at start-up.
    if (platform == OsPlatform::Android || platform == OsPlatform::Ios || platform == OsPlatform::Macos
        || platform == OsPlatform::Linux) {
        const bool ready = co_await ZephyxVpn::prepared();
        if (!self)
            co_return;
        if (!ready) {
            co_await ZephyxVpn::prepare();
            if (!self)
                co_return;
        }
    }

    const QJsonObject node = selectedItem();
    const QJsonObject user = userInfo();
    const QString username = textValue(node, "username").value_or(textValue(user, "username").value_or(QString()));
    const QString password =
        textValue(node, "vpnpassword").value_or(textValue(user, "vpnpassword").value_or(QString()));
    const auto server = nasnameOf(node);
    const bool connect = !isVpnOn();
    // Nothing to connect to; a tunnel that is up can always be taken down.
    if (connect && !server)
        co_return;

    const QString country = textValue(node.value(QStringLiteral("country")).toObject(), "code")
                                .value_or(QLatin1String(kDefaultCountryCode));
    const QString name = flavourId() + QStringLiteral(" (") + country + QLatin1Char(' ')
                         + ipMask(server.value_or(QString())) + QLatin1Char(')');
    logger().debug(QStringList{server.value_or(QStringLiteral("null")), username,
                               plainText(node.value(QStringLiteral("port"))),
                               plainText(node.value(QStringLiteral("serverid")))}
                       .join(QStringLiteral(", ")));
    if (!isSupported(platform))
        co_return;

    if (connect) {
        report(getDioBase(), QStringLiteral("/logconn/start/") + nodeSegment(node) + QStringLiteral("/?deviceid=")
                                 + reportingId(*this));
        logConnectionEvent(*this, QStringLiteral("connecting"));
        zephyx::ConnectArgs args{*server, username, password, name, {}, {}, {}};
        if (platform != OsPlatform::Ios && platform != OsPlatform::Macos) {
            args.port = portText(node);
            args.remoteid = textValue(node, "serverid");
            args.certificate = node.contains(QStringLiteral("username")) ? legacyCaCertificate : caCertificate;
        }
        connectUnattended(self, std::move(args));
    } else {
        // The stop report always names the device, never the account.
        report(getDioBase(), QStringLiteral("/logconn/stop/") + nodeSegment(node) + QStringLiteral("/?deviceid=")
                                 + pathValue(textValue(deviceInfo(), "deviceid").value_or(QLatin1String(kUnknown))));
        logConnectionEvent(*this, QStringLiteral("disconnecting"));
        unattended(ZephyxVpn::disconnect(), QStringLiteral("disconnect failed"));
    }
}

QCoro::Task<> DataModel::update_zephyxVpnState(std::optional<ZephyxVpnState> state)
{
    const QPointer<DataModel> self(this);
    if (!isSupported(seams::platform())) {
        setZephyxVpnState(ZephyxVpnState::error);
        setCharonErrorState(CharonErrorState::NO_ERROR);
        co_return;
    }
    const ZephyxVpnState old = zephyxVpnState();
    if (!state) {
        // Both questions go out at once.
        auto current = ZephyxVpn::currentState();
        auto error = ZephyxVpn::charonErrorState();
        const ZephyxVpnState s = co_await current;
        const std::optional<CharonErrorState> e = co_await error;
        if (!self)
            co_return;
        setZephyxVpnState(s);
        setCharonErrorState(e.value_or(CharonErrorState::NO_ERROR));
    } else {
        setZephyxVpnState(*state);
        std::optional<CharonErrorState> e;
        try {
            e = co_await ZephyxVpn::charonErrorState();
        } catch (const std::exception &ex) {
            // Counts as no answer: the stored error stays.
            logger().error(QVariantList{QStringLiteral("charonErrorState failed"), QString::fromUtf8(ex.what())});
        }
        if (!self)
            co_return;
        if (e)
            setCharonErrorState(*e);
    }

    const ZephyxVpnState now = zephyxVpnState();
    if (now == ZephyxVpnState::error) {
        unattended(ZephyxVpn::disconnect(), QStringLiteral("disconnect failed"));
        co_await report(getDioBase(), QStringLiteral("/logconn/error/") + nodeSegment(selectedItem())
                                          + QStringLiteral("/?deviceid=") + reportingId(*this)
                                          + QStringLiteral("&error=")
                                          + pathValue(zephyx::textForm(charonErrorState())));
        if (!self)
            co_return;
    } else if (now == ZephyxVpnState::disconnected
               && (old == ZephyxVpnState::disconnecting || old == ZephyxVpnState::connected)) {
        logConnectionEvent(*this, QStringLiteral("disconnected"));
        if (charonErrorState() == CharonErrorState::NO_ERROR)
            unattended(update_userInfo(), QStringLiteral("update_userInfo failed"));
    } else if (now == ZephyxVpnState::connected && old != ZephyxVpnState::connected) {
        setLasttimeConnected(seams::now());
        logConnectionEvent(*this, QStringLiteral("connected"));
        insert_nodeLatest(selectedItem());
        report(getDioBase(), QStringLiteral("/logconn/estab/") + nodeSegment(selectedItem())
                                 + QStringLiteral("/?deviceid=") + reportingId(*this));
    }

    if (now != old) {
        logger().debug(QStringLiteral("after set zephyxVpnState=") + zephyx::textForm(now)
                       + QStringLiteral(", charonErrorState=") + zephyx::textForm(charonErrorState())
                       + QStringLiteral(", next call notifyListeners()"));
        notifyListeners();
    }
}

bool DataModel::isVpnOn() const
{
    const ZephyxVpnState s = zephyxVpnState();
    return s == ZephyxVpnState::connected || s == ZephyxVpnState::connecting;
}

QString DataModel::vpnStatusString() const
{
    switch (zephyxVpnState()) {
    case ZephyxVpnState::connected: return connectDuration();
    case ZephyxVpnState::connecting:
    case ZephyxVpnState::disconnecting: return zephyx::name(zephyxVpnState());
    default: return QString();
    }
}

QString DataModel::connectDuration() const
{
    const auto since = lasttimeConnected();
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

} // namespace qx

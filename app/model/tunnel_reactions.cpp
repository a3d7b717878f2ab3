// The tunnel event reactions and the stand-ins of their window layers.
#include "tunnel_reactions.h"

#include "app_globals.h"
#include "data_model.h"
#include "display_helpers.h"
#include "l10n/localizations.h"
#include "logger/logger.h"
#include "platform/seams.h"
#include "platform/task_group.h"

namespace qx {

namespace {
using zephyx::ZephyxVpnState;

// Flavours that offer the referral-code entry when more traffic is declined.
const QStringList kReferCodeFlavours{QStringLiteral("quarnixvpn"), QStringLiteral("joltrinvpn"),
                                     QStringLiteral("pellacorvpn"), QStringLiteral("vpnsorvane")};

// Stands in while no alert layer is set. Its false answer sends afterDisconnected() down the same
// branch as a cancelled dialog.
class NoAlerts final : public AlertService {
public:
    QCoro::Task<bool> showAlert(QString title, QString message, QString, QString, std::optional<quint32>) override
    {
        logger().info(QVariantList{QStringLiteral("no alert layer, dismissed"), title, message});
        co_return false;
    }
};

// Each call logs and finishes at once, so a reaction that waits for a prompt runs on to its end
// even without screens.
class NoEngagement final : public EngagementLayer {
public:
    QCoro::Task<> rateApp() override
    {
        logger().info(QStringLiteral("no engagement layer: rateApp"));
        co_return;
    }
    QCoro::Task<> shareApp() override
    {
        logger().info(QStringLiteral("no engagement layer: shareApp"));
        co_return;
    }
    QCoro::Task<> referCode() override
    {
        logger().info(QStringLiteral("no engagement layer: referCode"));
        co_return;
    }
    void showInterstitial() override { logger().info(QStringLiteral("no engagement layer: showInterstitial")); }
};

// Plain pointers that own nothing. Whoever sets a layer has to set nullptr again before destroying
// it, because the accessors hand out a reference to it.
AlertService *g_alerts = nullptr;
EngagementLayer *g_engagement = nullptr;

QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// The month's traffic over its limit; with a limit of 0 it is infinite for
// any traffic and undefined (never greater than anything) for none.
double trafficRatio(const DataModel &m) { return m.traffThismonthGB() / m.limitThismonthGB(); }

// Only undefined, null and the empty text count as no value; a number 0 or a false counts as one.
bool hasValue(const QJsonValue &v)
{
    return !(v.isUndefined() || v.isNull() || (v.isString() && v.toString().isEmpty()));
}
} // namespace

std::optional<quint32> reactionButtonColour()
{
    return seams::platform() == OsPlatform::Ios ? std::nullopt : std::optional<quint32>(kReactionButtonColour);
}

AlertService &alertService()
{
    // Built on the first call and kept for the life of the process. The slot is read on each call,
    // so a layer set later is used from the next call on.
    static NoAlerts none;
    return g_alerts ? *g_alerts : none;
}
void setAlertService(AlertService *service) { g_alerts = service; }

EngagementLayer &engagementLayer()
{
    static NoEngagement none;
    return g_engagement ? *g_engagement : none;
}
void setEngagementLayer(EngagementLayer *layer) { g_engagement = layer; }

TunnelReactions::TunnelReactions(DataModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
}

void TunnelReactions::attach()
{
    // A second listener would run every reaction twice for each event.
    if (m_subscription.active())
        return;
    const QPointer<TunnelReactions> self(this);
    // Each event starts a task of its own, so a new event can be handled while an earlier run
    // still waits for a dialog. The call is written qx::detach because the member detach(), which
    // cancels the subscription, would otherwise hide the free function.
    m_subscription = m_model->connection().vpn().onStateChanged().listen([self](ZephyxVpnState state) {
        if (self)
            qx::detach(QStringLiteral("tunnel reaction"), self->react(state));
    });
}

QString TunnelReactions::eventLine(const DataModel &model, ZephyxVpnState state)
{
    return QStringLiteral("ZephyxVpn Event ") + zephyx::textForm(state) + QStringLiteral(". dm.isVIP=")
           + boolText(model.isVIP()) + QStringLiteral(" dm.showAds=") + boolText(model.showAds())
           + QStringLiteral(" isAuthShow=") + boolText(globals().isAuthShow) + QStringLiteral(" time2rate=")
           + model.time2rate().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QStringLiteral(".");
}

QCoro::Task<> TunnelReactions::react(ZephyxVpnState state)
{
    // The run is awaited inside the try block so that failures after a suspension are caught too.
    // Something thrown that is no std::exception passes on to the caller, which for events is the
    // handler in qx::detach().
    try {
        co_await run(state);
    } catch (const std::exception &e) {
        logger().error(QVariantList{QStringLiteral("tunnel reaction failed"), QString::fromUtf8(e.what())});
    }
}

QCoro::Task<> TunnelReactions::run(ZephyxVpnState state)
{
    if (!m_model)
        co_return;
    // Written before applyState() is started, so the line shows the model's flags as they were
    // when the event came in.
    logger().info(eventLine(*m_model, state));
    // The controller's work overlaps with the dialogs below.
    qx::detach(QStringLiteral("update_zephyxVpnState failed"), m_model->connection().applyState(state));

    switch (state) {
    case ZephyxVpnState::connected: co_await afterConnected(); break;
    case ZephyxVpnState::disconnected: co_await afterDisconnected(); break;
    case ZephyxVpnState::error: co_await afterError(); break;
    // The two passing states get the log line and the controller's work, but no prompt.
    case ZephyxVpnState::connecting:
    case ZephyxVpnState::disconnecting: break;
    }
}

QCoro::Task<> TunnelReactions::afterConnected()
{
    // This copy lives in the coroutine's frame. It can be tested after the wait below even if this
    // object has been destroyed meanwhile, which reading m_model could not.
    const QPointer<DataModel> model = m_model;
    // The rating prompt comes first, and a connect that asks for a rating shows no interstitial.
    // With a limit of 10 GB, more than 0.001 GB must have been used; with a limit of 0, any
    // traffic is enough.
    if (model->time2rate() < seams::now() && trafficRatio(*model) > kRateTrafficRatio) {
        co_await engagementLayer().rateApp();
    } else if (!model->isVIP() && model->showAds() && isMobile()) {
        engagementLayer().showInterstitial();
    }
    // The first connect of a process never shows an interstitial.
    if (model)
        model->setShowAds(true);
}

QCoro::Task<> TunnelReactions::afterDisconnected()
{
    const QPointer<DataModel> model = m_model;
    const QJsonObject user = model->userInfo();
    // The comparison is negated on purpose: with no traffic and a limit of 0 the ratio is not a
    // number, `>` is false, and no offer is made. A plain `<=` would let that case through. At a
    // limit of 5 GB, 3 GB used gives 0.6 and no offer, while 4 GB gives 0.8 and does.
    if (model->accountType() != Account::Type::FreeUser || hasValue(user.value(QStringLiteral("referer")))
        || !(trafficRatio(*model) > kMoreTrafficRatio))
        co_return;
    const QJsonValue code = user.value(QStringLiteral("refercode"));
    const QString referCode = code.isString() ? code.toString() : QString();
    // Read before the dialog opens, like the code above, so nothing is needed from the model after
    // the wait, when it may be gone.
    const QString flavour = model->flavourId();
    // Built outside the co_await: g++ 12 cannot keep a brace list alive across it.
    const QStringList arguments{l10n::text("ratereview"), referCode};
    const QString message = l10n::message("moretraff_info", arguments);
    const bool ok = co_await alertService().showAlert(l10n::text("moretraff_title"), message, l10n::text("share_app"),
                                                      l10n::text("cancel"), reactionButtonColour());
    // False stands for Cancel and for a dismissed dialog alike, so in the listed flavours closing
    // the dialog also leads to the referral-code entry.
    if (ok)
        co_await engagementLayer().shareApp();
    else if (kReferCodeFlavours.contains(flavour))
        co_await engagementLayer().referCode();
}

QCoro::Task<> TunnelReactions::afterError()
{
    const QPointer<DataModel> model = m_model;
    // Stays empty when the plugin reports nothing or the query throws. In both cases the model's
    // stored error is shown, so a failed query still ends in a dialog.
    std::optional<zephyx::CharonErrorState> error;
    try {
        error = co_await model->connection().vpn().charonErrorState();
    } catch (const std::exception &e) {
        logger().error(QVariantList{QStringLiteral("charonErrorState failed"), QString::fromUtf8(e.what())});
    }
    if (!model)
        co_return;
    // A plugin that keeps no error (iOS, macOS) shows the stored one.
    const QString name = zephyx::name(error.value_or(model->charonErrorState()));
    const QString message = QStringLiteral("Error: ") + name;
    // Sent before the alert, so that listeners learn of the failure without waiting for the user
    // to close the dialog.
    Q_EMIT model->connection().connectFailed(message);
    // The empty cancel label leaves OK as the single action, so the answer is not looked at.
    co_await alertService().showAlert(QStringLiteral("VPN ") + l10n::text("fail"), message, QStringLiteral("OK"),
                                      QString(), reactionButtonColour());
}

} // namespace qx

#pragma once

#include "state.h"
#include "zephyx_vpn_platform_interface.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace qx {

class DataModel;

// The alert the tunnel reactions ask of the window layer.
class AlertService {
public:
    virtual ~AlertService() = default;
    // An alert with an OK action and, when `cancelLabel` is not empty, a
    // Cancel action. True for OK; false for Cancel or a dismissed dialog.
    // `buttonColour` (ARGB) colours the text buttons; none keeps the
    // platform's look.
    virtual QCoro::Task<bool> showAlert(QString title, QString message, QString okLabel, QString cancelLabel,
                                        std::optional<quint32> buttonColour) = 0;
};

// Rating, sharing, the referral-code entry and the interstitial, as the
// engagement screens provide them.
class EngagementLayer {
public:
    virtual ~EngagementLayer() = default;
    virtual QCoro::Task<> rateApp() = 0;
    virtual QCoro::Task<> shareApp() = 0;
    virtual QCoro::Task<> referCode() = 0;
    virtual void showInterstitial() = 0;
};

// Process-wide slots the screens fill; until then stand-ins log what would
// have been shown and answer "dismissed".
AlertService &alertService();
void setAlertService(AlertService *service); // not owned; nullptr restores the stand-in
EngagementLayer &engagementLayer();
void setEngagementLayer(EngagementLayer *layer); // not owned; nullptr restores the stand-in

// Text buttons of the reactions' dialogs, except on iOS.
constexpr quint32 kReactionButtonColour = 0xFF2633C5;
// kReactionButtonColour, or none (the system's look) on iOS.
std::optional<quint32> reactionButtonColour();
// Traffic ratios (month's traffic over its limit) of the reactions.
constexpr double kRateTrafficRatio = 0.0001;
constexpr double kMoreTrafficRatio = 0.6;

// The application-wide answer to every tunnel state event: the log line, the
// hand-over to the connection controller, then the rating prompt or the
// interstitial after a connect, the offer of more traffic after a
// disconnect, and the error dialog.
class TunnelReactions : public QObject {
    Q_OBJECT
public:
    explicit TunnelReactions(DataModel *model, QObject *parent = nullptr);

    // Listens to the VPN plugin's state stream; a second call does nothing.
    void attach();
    void detach() { m_subscription.cancel(); }

    // One run for one event. A failure is logged and ends only this run.
    QCoro::Task<> react(zephyx::ZephyxVpnState state);

    // "ZephyxVpn Event ZephyxVpnState.connected. dm.isVIP=false ..."
    static QString eventLine(const DataModel &model, zephyx::ZephyxVpnState state);

private:
    QCoro::Task<> run(zephyx::ZephyxVpnState state);
    QCoro::Task<> afterConnected();
    QCoro::Task<> afterDisconnected();
    QCoro::Task<> afterError();

    QPointer<DataModel> m_model;
    zephyx::StateStream::Subscription m_subscription;
};

} // namespace qx

// The banner slot of the skin pages over the page's banner state.
#include "banner_slot.h"

#include "app_controller.h"
#include "model/account_status.h"
#include "model/connection_controller.h"
#include "model/data_model.h"
#include "model/display_helpers.h"

#include <QQuickWindow>

namespace qx {

BannerSlot::BannerSlot(QObject *parent)
    : QObject(parent)
{
    connect(&m_state, &BannerState::changed, this, &BannerSlot::changed);
    // Runs on each changed(), whether it comes from the banner state, the model, the connection or
    // the view item.
    connect(this, &BannerSlot::changed, this, [this] {
        // A native view follows the slot from frame to frame while it shows.
        QQuickWindow *window = m_view ? m_view->window() : nullptr;
        // m_frames doubles as the flag that the frame connection exists, so repeated changes do
        // not connect twice.
        if (showing() && window && !m_frames)
            m_frames = connect(window, &QQuickWindow::afterAnimating, this, &BannerSlot::placeNativeView);
        if (!showing() && m_frames) {
            disconnect(m_frames);
            m_frames = {};
        }
        // Also needed after hiding: the frame connection is gone by then, and this call passes on
        // the empty rectangle.
        placeNativeView();
    });
    // Comes last because follow() may run at once and emit changed(), which the handler above must
    // already receive.
    AppController::whenModel(this, [this](DataModel *model) { follow(model); });
}

void BannerSlot::follow(DataModel *model)
{
    // The same model can be handed over more than once; a second pass would double the
    // connections.
    if (m_model == model)
        return;
    m_model = model;
    connect(model, &DataModel::listenersNotified, this, &BannerSlot::changed);
    connect(&model->connection(), &ConnectionController::stateChanged, this, &BannerSlot::changed);
    Q_EMIT changed();
}

// Until there is a model the account counts as not VIP, so on a phone the slot is already active.
bool BannerSlot::active() const { return isMobile() && (!m_model || m_model->accountType() != Account::Type::VIP); }

bool BannerSlot::showing() const
{
    if (!active() || !m_state.bannerAd() || !m_state.bannerLoaded())
        return false;
    // Without a model the tunnel counts as disconnected, which does not hold the banner back.
    const auto state = m_model ? m_model->zephyxVpnState() : zephyx::ZephyxVpnState::disconnected;
    return state != zephyx::ZephyxVpnState::connecting && state != zephyx::ZephyxVpnState::disconnecting;
}

int BannerSlot::bannerWidth() const { return m_state.bannerAd() ? m_state.bannerAd()->size().width : 0; }
int BannerSlot::bannerHeight() const { return m_state.bannerAd() ? m_state.bannerAd()->size().height : 0; }
QUrl BannerSlot::viewSource() const { return m_state.bannerAd() ? m_state.bannerAd()->viewSource() : QUrl(); }

void BannerSlot::setView(QQuickItem *item)
{
    if (m_view == item)
        return;
    m_view = item;
    // Lets the constructor's handler look up the new item's window and place the banner over it.
    Q_EMIT changed();
}

void BannerSlot::surroundingsChanged(qreal width, qreal height)
{
    m_state.surroundingsChanged(m_model ? m_model->accountType() : Account::Type::NotLogin, width, height);
}

void BannerSlot::placeNativeView()
{
    const std::shared_ptr<BannerAd> &banner = m_state.bannerAd();
    if (!banner)
        return;
    // Stays empty unless the banner shows over a visible item; a 320 by 50 item at scene position
    // (0, 600) gives (0, 600, 320, 50).
    QRectF rect;
    if (showing() && m_view && m_view->isVisible())
        rect = m_view->mapRectToScene(QRectF(0, 0, m_view->width(), m_view->height()));
    // This may run on every frame, so the banner is only told when the rectangle differs from the
    // last one.
    if (rect == m_placed)
        return;
    m_placed = rect;
    banner->place(rect);
}

} // namespace qx

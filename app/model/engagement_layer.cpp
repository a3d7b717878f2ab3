// The engagement operations as the tunnel reactions call them.
#include "engagement_layer.h"

#include "account_actions.h"
#include "advertising.h"
#include "data_model.h"
#include "engagement.h"
#include "logger/logger.h"

namespace qx {

// The model is held through a QPointer, which turns null when the DataModel is destroyed, so this
// layer may outlive it.
ModelEngagementLayer::ModelEngagementLayer(DataModel *model, std::function<void()> interstitial)
    : m_model(model)
    , m_interstitial(std::move(interstitial))
{
}

QCoro::Task<> ModelEngagementLayer::rateApp()
{
    // With the model gone, the coroutine finishes at once and does nothing.
    if (m_model)
        co_await qx::rateApp(*m_model);
}

QCoro::Task<> ModelEngagementLayer::shareApp()
{
    if (m_model)
        co_await qx::shareApp(*m_model);
}

QCoro::Task<> ModelEngagementLayer::referCode()
{
    if (m_model)
        co_await qx::referCode(*m_model);
}

void ModelEngagementLayer::showInterstitial()
{
    // The test is needed because calling an empty std::function throws.
    if (m_interstitial)
        m_interstitial();
    else
        Interstitials::instance().ad_showInterstitialAd();
}

} // namespace qx

// The advertising layer's slot and its "none" implementation.
#include "ads.h"

#include "logger/logger.h"

namespace qx {

namespace {
class NoAds final : public AdsLayer {
public:
    QCoro::Task<> initialize() override { co_return; }
    void loadInterstitial(const QString &, const AdRequest &, InterstitialLoaded, LoadFailed failed) override
    {
        // Fails before loadInterstitial() returns, so a caller has to have its own state ready
        // before it asks.
        failed(QStringLiteral("no advertising on this platform"));
    }
    QCoro::Task<std::optional<AdSize>> anchoredAdaptiveBannerSize(AdOrientation, int) override
    {
        co_return std::nullopt;
    }
    std::shared_ptr<BannerAd> createBanner(const QString &, AdSize, const AdRequest &) override { return nullptr; }
};

AdsLayer *g_ads = nullptr;
} // namespace

AdsLayer &ads()
{
    static NoAds none;
    // The layer is looked up afresh on each call, so a reference kept from before setAds() goes on
    // naming the earlier one.
    return g_ads ? *g_ads : none;
}
void setAds(AdsLayer *layer) { g_ads = layer; }

} // namespace qx

// Interstitials and banners over the advertising layer: when to load, how
// often to try again, when to show and when to release.
#include "advertising.h"

#include "data_model.h"
#include "display_helpers.h"
#include "logger/logger.h"
#include "platform/seams.h"
#include "platform/task_group.h"

namespace qx {

namespace {
// Loads, shows and releases interstitials and banners through ads(). Interstitials is one shared
// object holding at most one loaded ad; once that is dismissed or fails to show, it is disposed
// and the next load starts. BannerState replaces its banner when the surroundings change and
// ignores results for a banner it no longer holds. The VIP and mobile checks sit in
// prepareForRoot() and surroundingsChanged(), not in the loading methods. Unit ids are read from
// the build settings under keys such as "banner_ios"; every platform but iOS uses the android key.
QString unitId(const char *kind)
{
    const QString platform = seams::platform() == OsPlatform::Ios ? QStringLiteral("ios") : QStringLiteral("android");
    return seams::buildSettings()
        .object(QStringLiteral("ad_units"))
        .value(QLatin1String(kind) + QLatin1Char('_') + platform)
        .toString();
}
} // namespace

AdRequest interstitialRequest() { return {{}, seams::buildSettings().string(QStringLiteral("product_website")), true}; }
QString bannerUnitId() { return unitId("banner"); }
QString interstitialUnitId() { return unitId("interstitial"); }

// ---- interstitial --------------------------------------------------------

Interstitials &Interstitials::instance()
{
    // Built on the first call and kept until the program ends, which is why the load callbacks can
    // capture a plain this.
    static Interstitials interstitials;
    return interstitials;
}

void Interstitials::prepareForRoot(const DataModel &model)
{
    if (model.isVIP() || !isMobile())
        return;
    // The lambda captures nothing on purpose: its closure is a temporary that dies before the
    // coroutine resumes, so captures would dangle. The instance is fetched again after the wait,
    // and loading starts only once initialisation is done.
    detach(QStringLiteral("ads initialise"), []() -> QCoro::Task<> {
        co_await ads().initialize();
        Interstitials::instance().ad_createInterstitialAd();
    }());
}

void Interstitials::ad_createInterstitialAd()
{
    if (m_ad)
        return;
    ads().loadInterstitial(
        interstitialUnitId(), interstitialRequest(),
        [this](std::shared_ptr<InterstitialAd> ad) {
            logger().debug(ad->describe() + QStringLiteral(" loaded"));
            m_ad = std::move(ad);
            m_loadAttempts = 0;
            m_ad->setImmersiveMode(true);
        },
        [this](const QString &error) {
            logger().trace(QVariantList{QStringLiteral("InterstitialAd failed to load"), error});
            ++m_loadAttempts;
            m_ad.reset();
            // Tries again at once, without a delay. If the maximum were 3, the third failure in a
            // row would end it. The count then stays, so a later call gets a single try until a
            // load succeeds or reset() runs.
            if (m_loadAttempts < kMaxLoadAttempts)
                ad_createInterstitialAd();
        });
}

void Interstitials::ad_showInterstitialAd()
{
    if (!m_ad) {
        logger().warning(QStringLiteral("Warning: attempt to show interstitial before loaded."));
        return;
    }
    // Emptied before showing, so a second call meanwhile only warns, and the reload in the
    // callbacks passes the m_ad check.
    std::shared_ptr<InterstitialAd> ad = std::exchange(m_ad, nullptr);
    InterstitialAd *raw = ad.get();
    InterstitialAd::Callbacks callbacks;
    // The raw pointer is enough here, because the other two callbacks share ownership and keep the
    // ad alive after m_ad has let go of it.
    callbacks.shown = [raw] { logger().debug(raw->describe() + QStringLiteral(" onAdShowedFullScreenContent.")); };
    callbacks.dismissed = [this, ad] {
        logger().debug(ad->describe() + QStringLiteral(" onAdDismissedFullScreenContent."));
        ad->dispose();
        ad_createInterstitialAd();
    };
    callbacks.failedToShow = [this, ad](const QString &error) {
        logger().trace(QVariantList{ad->describe() + QStringLiteral(" onAdFailedToShowFullScreenContent"), error});
        ad->dispose();
        ad_createInterstitialAd();
    };
    raw->show(std::move(callbacks));
}

void Interstitials::reset()
{
    m_ad.reset();
    m_loadAttempts = 0;
}

// ---- banner ----------------------------------------------------------------

BannerState::BannerState(QObject *parent)
    : QObject(parent)
{
}

// The page's own end releases its banner too.
BannerState::~BannerState()
{
    // A destructor cannot await, so the release is detached.
    if (m_banner)
        detach(QStringLiteral("banner release"), m_banner->dispose());
}

void BannerState::surroundingsChanged(Account::Type type, double width, double height)
{
    m_orientation = orientationOf(width, height);
    // The fraction is dropped, so 411.4 becomes 411. Width and orientation are stored first
    // because ad_loadBannerAd() reads them from the members.
    m_width = int(width);
    if (type == Account::Type::VIP || !isMobile())
        return;
    detach(QStringLiteral("banner load"), ad_loadBannerAd());
}

QCoro::Task<> BannerState::ad_loadBannerAd()
{
    const QPointer<BannerState> self(this);
    if (m_banner) {
        // Taken out of the member before the wait, so that neither the destructor nor another load
        // starting meanwhile disposes the same banner twice.
        const std::shared_ptr<BannerAd> old = std::exchange(m_banner, nullptr);
        co_await old->dispose();
        if (!self)
            co_return;
    }
    m_banner.reset();
    m_loaded = false;
    // Tells the page that no banner is ready before the slow steps begin, so it stops drawing the
    // old one.
    Q_EMIT changed();
    const std::optional<AdSize> size = co_await ads().anchoredAdaptiveBannerSize(m_orientation, m_width);
    if (!self)
        co_return;
    if (!size) {
        logger().error(QStringLiteral("Unable to get height of anchored banner."));
        co_return;
    }
    std::shared_ptr<BannerAd> banner = ads().createBanner(bannerUnitId(), *size, AdRequest{});
    if (!banner)
        co_return;
    m_banner = banner;
    // The callbacks hold the banner weakly; a shared pointer in them could keep it alive after the
    // page has dropped it.
    const std::weak_ptr<BannerAd> weak = banner;
    banner->load(
        [self, weak] {
            const std::shared_ptr<BannerAd> loaded = weak.lock();
            if (!loaded)
                return;
            logger().debug(loaded->describe() + QStringLiteral(" loaded: ") + loaded->responseInfo());
            // A result can arrive after the page has gone or moved on to another banner; only the
            // current one may set m_loaded.
            if (!self || self->m_banner != loaded)
                return;
            self->m_loaded = true;
            Q_EMIT self->changed();
        },
        [self, weak](const QString &error) {
            logger().error(QVariantList{QStringLiteral("Failed to load an anchored adaptive banner ad"), error});
            const std::shared_ptr<BannerAd> failed = weak.lock();
            if (!failed)
                return;
            detach(QStringLiteral("banner release"), failed->dispose());
            // The page's state changes only if the failed banner is still the current one; a newer
            // banner stays untouched.
            if (self && self->m_banner == failed) {
                self->m_banner.reset();
                Q_EMIT self->changed();
            }
        });
}

} // namespace qx

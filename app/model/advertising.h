#pragma once

#include "account_status.h"
#include "platform/ads.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace qx {

class DataModel;

// The interstitial of the process: loaded once the ads service is up, held
// until a connect shows it, loaded again after it was dismissed or could not
// be shown. At most one is held at a time.
class Interstitials {
public:
    // A first failure is tried again at once, a second in a row is not.
    static constexpr int kMaxLoadAttempts = 2;

    static Interstitials &instance();

    // At every build of the root content: for accounts other than VIP on iOS
    // and Android, initialise the ads service, then prepare an interstitial.
    void prepareForRoot(const DataModel &model);

    void ad_createInterstitialAd();
    void ad_showInterstitialAd();

    bool holdsAd() const { return m_ad != nullptr; }
    int interstitialLoadAttempts() const { return m_loadAttempts; }
    void reset(); // tests

private:
    std::shared_ptr<InterstitialAd> m_ad;
    int m_loadAttempts = 0;
};

// The ad request of the interstitial, and the unit ids of the platform.
AdRequest interstitialRequest();
QString bannerUnitId();
QString interstitialUnitId();

// The banner of one skin page: loaded when the page's surroundings change
// (a new size, and so a new orientation, among them), released by the next
// load, by its own failure and by the page's end.
class BannerState : public QObject {
    Q_OBJECT

public:
    explicit BannerState(QObject *parent = nullptr);
    ~BannerState() override;

    // First display, size, locale or theme changed: records the orientation;
    // then, unless the account type is exactly VIP, loads a banner on iOS
    // and Android.
    void surroundingsChanged(Account::Type type, double width, double height);

    QCoro::Task<> ad_loadBannerAd();

    const std::shared_ptr<BannerAd> &bannerAd() const { return m_banner; }
    bool bannerLoaded() const { return m_loaded; }
    AdOrientation orientation() const { return m_orientation; }

Q_SIGNALS:
    // Redraw the page.
    void changed();

private:
    std::shared_ptr<BannerAd> m_banner;
    bool m_loaded = false;
    AdOrientation m_orientation = AdOrientation::Portrait;
    int m_width = 0;
};

} // namespace qx

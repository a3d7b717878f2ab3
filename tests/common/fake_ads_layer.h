#pragma once

// A recording advertising layer: it stands where a phone build's adapter of
// the mobile-ads SDK stands, answers loads as the test scripts them and
// keeps every call.
#include "platform/ads.h"

#include <QCoreApplication>
#include <QList>
#include <QUrl>

#include <deque>
#include <vector>

namespace qx::test {

class RecordingInterstitial final : public InterstitialAd {
public:
    explicit RecordingInterstitial(int number)
        : m_number(number)
    {
    }
    QString describe() const override { return QStringLiteral("InterstitialAd#%1").arg(m_number); }
    void setImmersiveMode(bool on) override { immersive = on; }
    void show(Callbacks c) override
    {
        ++shows;
        callbacks = std::move(c);
        if (callbacks.shown)
            callbacks.shown();
    }
    void dispose() override
    {
        disposed = true;
        callbacks = {};
    }
    // What the user or the SDK does with the shown ad.
    void dismiss() { Callbacks(callbacks).dismissed(); }
    void failToShow() { Callbacks(callbacks).failedToShow(QStringLiteral("ad expired")); }

    bool immersive = false;
    int shows = 0;
    bool disposed = false;
    Callbacks callbacks;

private:
    int m_number;
};

class RecordingBanner final : public BannerAd {
public:
    RecordingBanner(QString unitId, AdSize size, QUrl view)
        : unitId(std::move(unitId))
        , m_size(size)
        , m_view(std::move(view))
    {
    }
    QString describe() const override { return QStringLiteral("BannerAd(%1)").arg(unitId); }
    AdSize size() const override { return m_size; }
    QString responseInfo() const override { return QStringLiteral("ResponseInfo(test)"); }
    void load(std::function<void()> ok, std::function<void(const QString &)> fail) override
    {
        ++loads;
        loaded = std::move(ok);
        failed = std::move(fail);
    }
    QCoro::Task<> dispose() override
    {
        disposed = true;
        co_return;
    }
    QUrl viewSource() const override { return m_view; }
    void place(const QRectF &rect) override { placements.append(rect); }

    void finish(bool ok)
    {
        if (ok)
            loaded();
        else
            failed(QStringLiteral("No fill"));
    }

    QString unitId;
    int loads = 0;
    bool disposed = false;
    QList<QRectF> placements;
    std::function<void()> loaded;
    std::function<void(const QString &)> failed;

private:
    AdSize m_size;
    QUrl m_view;
};

class RecordingAdsLayer final : public AdsLayer {
public:
    struct InterstitialLoad {
        QString unitId;
        AdRequest request;
    };

    // How the next interstitial loads end, in order: true loaded, false
    // failed. When none are left, a load is answered as failed.
    std::deque<bool> interstitialOutcomes;
    // The size of the anchored adaptive banner; none: the SDK has none.
    std::optional<AdSize> bannerSize = AdSize{360, 56};
    // Banners answer their load at once when set (true: loaded).
    std::optional<bool> bannerOutcome = true;
    // The banners' view, when they bring a QML one.
    QUrl bannerView;

    int initializeCalls = 0;
    QList<InterstitialLoad> interstitialLoads;
    std::vector<std::shared_ptr<RecordingInterstitial>> interstitials;
    QList<QPair<AdOrientation, int>> sizeRequests;
    std::vector<std::shared_ptr<RecordingBanner>> banners;

    QCoro::Task<> initialize() override
    {
        ++initializeCalls;
        co_return;
    }
    void loadInterstitial(const QString &unitId, const AdRequest &request, InterstitialLoaded loaded,
                          LoadFailed failed) override
    {
        interstitialLoads.append({unitId, request});
        bool ok = false;
        if (!interstitialOutcomes.empty()) {
            ok = interstitialOutcomes.front();
            interstitialOutcomes.pop_front();
        }
        if (!ok) {
            failed(QStringLiteral("No fill"));
            return;
        }
        auto ad = std::make_shared<RecordingInterstitial>(int(interstitials.size()) + 1);
        interstitials.push_back(ad);
        loaded(ad);
    }
    QCoro::Task<std::optional<AdSize>> anchoredAdaptiveBannerSize(AdOrientation orientation, int width) override
    {
        sizeRequests.append({orientation, width});
        co_return bannerSize;
    }
    std::shared_ptr<BannerAd> createBanner(const QString &unitId, AdSize size, const AdRequest &) override
    {
        auto banner = std::make_shared<RecordingBanner>(unitId, size, bannerView);
        banners.push_back(banner);
        if (bannerOutcome) {
            // Answered once the load has started.
            const std::weak_ptr<RecordingBanner> weak = banner;
            const bool ok = *bannerOutcome;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [weak, ok] {
                    if (auto b = weak.lock(); b && b->loads > 0)
                        b->finish(ok);
                },
                Qt::QueuedConnection);
        }
        return banner;
    }
};

// Installs a recording layer for the life of the object.
struct AdsLayerInstalled {
    RecordingAdsLayer layer;
    AdsLayerInstalled() { setAds(&layer); }
    ~AdsLayerInstalled() { setAds(nullptr); }
};

} // namespace qx::test

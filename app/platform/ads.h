#pragma once

#include <QCoroTask>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace qx {

enum class AdOrientation { Portrait, Landscape };

// Landscape when wider than high.
inline AdOrientation orientationOf(double width, double height)
{
    return width > height ? AdOrientation::Landscape : AdOrientation::Portrait;
}

struct AdSize {
    int width = 0;
    int height = 0;
};

// What an ad request asks for. Banners use the default request.
struct AdRequest {
    QStringList keywords;
    QString contentUrl;
    bool nonPersonalizedAds = false;
};

// A loaded full-screen advertisement.
class InterstitialAd {
public:
    struct Callbacks {
        std::function<void()> shown;
        std::function<void()> dismissed;
        std::function<void(const QString &error)> failedToShow;
    };
    virtual ~InterstitialAd() = default;
    virtual QString describe() const = 0;
    virtual void setImmersiveMode(bool on) = 0;
    // Keeps the callbacks until dispose(), which drops them.
    virtual void show(Callbacks callbacks) = 0;
    virtual void dispose() = 0;
};

// A banner of a fixed size. Its view is either a QML component (viewSource)
// or a native view that the adapter lays over the slot's rectangle (place).
class BannerAd {
public:
    virtual ~BannerAd() = default;
    virtual QString describe() const = 0;
    virtual AdSize size() const = 0;
    virtual QString responseInfo() const = 0;
    // Starts loading; exactly one of the two is called later.
    virtual void load(std::function<void()> loaded, std::function<void(const QString &error)> failed) = 0;
    virtual QCoro::Task<> dispose() = 0;
    virtual QUrl viewSource() const { return {}; }
    // The slot's rectangle in window coordinates; an empty one hides it.
    virtual void place(const QRectF &) { }
};

// The mobile-advertising service as the application uses it. A phone build
// adapts its SDK to this; elsewhere the layer is "none": nothing is loaded.
class AdsLayer {
public:
    using InterstitialLoaded = std::function<void(std::shared_ptr<InterstitialAd>)>;
    using LoadFailed = std::function<void(const QString &error)>;

    virtual ~AdsLayer() = default;
    virtual QCoro::Task<> initialize() = 0;
    virtual void loadInterstitial(const QString &unitId, const AdRequest &request, InterstitialLoaded loaded,
                                  LoadFailed failed) = 0;
    // The anchored adaptive banner size for `width` logical pixels; none
    // when the service has no size for it.
    virtual QCoro::Task<std::optional<AdSize>> anchoredAdaptiveBannerSize(AdOrientation orientation, int width) = 0;
    virtual std::shared_ptr<BannerAd> createBanner(const QString &unitId, AdSize size, const AdRequest &request) = 0;
};

AdsLayer &ads();
void setAds(AdsLayer *layer); // not owned; nullptr: none

} // namespace qx

// The interstitial's load attempts, cadence and release, and a skin page's
// banner, through the recording advertising layer.
#include "connection_fixture.h"
#include "fake_ads_layer.h"
#include "log_capture.h"

#include "l10n/localizations.h"
#include "model/advertising.h"
#include "model/engagement_layer.h"
#include "model/tunnel_reactions.h"

#include <QTcpServer>

using namespace qx;
using namespace qx::test;
using zephyx::ZephyxVpnState;

Q_DECLARE_METATYPE(qx::OsPlatform)
Q_DECLARE_METATYPE(qx::Account::Type)
Q_DECLARE_METATYPE(qx::AdOrientation)

namespace {
const QJsonObject kFreeUser{{"email", "user@example.com"}};
QJsonObject vipUser()
{
    return {{"email", "vip@example.com"},
            {"purchased", QJsonArray{QJsonObject{{"stoptime", "2099-01-01 00:00:00+0000"}}}}};
}
} // namespace

class TestAdvertising : public QObject {
    Q_OBJECT
    std::unique_ptr<AdsLayerInstalled> ads;
    QString closedHost;

    RecordingAdsLayer &layer() { return ads->layer; }
    Interstitials &interstitials() { return Interstitials::instance(); }
    std::unique_ptr<ConnectionFixture> fixture(OsPlatform platform)
    {
        return std::make_unique<ConnectionFixture>(closedHost, QString(), platform);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(l10n::install(QStringLiteral("en_US")));
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        closedHost = QStringLiteral("127.0.0.1:%1").arg(s.serverPort());
    }
    void init()
    {
        ads = std::make_unique<AdsLayerInstalled>();
        interstitials().reset();
        seams::setPlatform(OsPlatform::Android);
    }
    void cleanup()
    {
        interstitials().reset();
        ads.reset();
        seams::setPlatform(std::nullopt);
    }

    // Load attempts: a failure is tried again at once, a second failure in a
    // row is not; the next call starts again whatever the count.
    void interstitialLoads_data()
    {
        QTest::addColumn<QList<bool>>("outcomes");
        QTest::addColumn<int>("loads");
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("loadsOfNextCall");
        QTest::newRow("loaded") << QList<bool>{true} << 1 << true << 0 << 0;
        QTest::newRow("one failure, retried at once") << QList<bool>{false, true} << 2 << true << 0 << 0;
        QTest::newRow("two failures, no third") << QList<bool>{false, false} << 2 << false << 2 << 1;
        QTest::newRow("failures then a success resets the count")
            << QList<bool>{false, false, true} << 2 << false << 2 << 1;
    }
    void interstitialLoads()
    {
        QFETCH(QList<bool>, outcomes);
        QFETCH(int, loads);
        QFETCH(bool, held);
        QFETCH(int, attempts);
        QFETCH(int, loadsOfNextCall);
        layer().interstitialOutcomes.assign(outcomes.begin(), outcomes.end());
        interstitials().ad_createInterstitialAd();
        QCOMPARE(layer().interstitialLoads.size(), loads);
        QCOMPARE(interstitials().holdsAd(), held);
        QCOMPARE(interstitials().interstitialLoadAttempts(), attempts);
        if (held)
            QVERIFY(layer().interstitials.back()->immersive);

        // The next root build; a held ad is not loaded again.
        interstitials().ad_createInterstitialAd();
        QCOMPARE(layer().interstitialLoads.size(), loads + loadsOfNextCall);
        if (loadsOfNextCall && interstitials().holdsAd())
            QCOMPARE(interstitials().interstitialLoadAttempts(), 0);
    }

    void interstitialRequest_data()
    {
        QTest::addColumn<OsPlatform>("platform");
        QTest::addColumn<QString>("unit");
        QTest::newRow("android") << OsPlatform::Android << "demo-interstitial-android";
        QTest::newRow("ios") << OsPlatform::Ios << "demo-interstitial-ios";
    }
    void interstitialRequest()
    {
        QFETCH(OsPlatform, platform);
        QFETCH(QString, unit);
        seams::setPlatform(platform);
        interstitials().ad_createInterstitialAd();
        const auto &load = layer().interstitialLoads.first();
        QCOMPARE(load.unitId, unit);
        QVERIFY(load.request.keywords.isEmpty());
        QVERIFY(load.request.nonPersonalizedAds);
        QCOMPARE(load.request.contentUrl, seams::buildSettings().string(QStringLiteral("product_website")));
    }

    // Each loaded ad shows at most once; after it goes (dismissed or failed
    // to show) it is released and the next one loads.
    void showAndRelease_data()
    {
        QTest::addColumn<bool>("dismissed");
        QTest::newRow("dismissed") << true;
        QTest::newRow("failed to show") << false;
    }
    void showAndRelease()
    {
        QFETCH(bool, dismissed);
        layer().interstitialOutcomes = {true, true};
        interstitials().ad_createInterstitialAd();
        const auto first = layer().interstitials.back();
        interstitials().ad_showInterstitialAd();
        QCOMPARE(first->shows, 1);
        QVERIFY(!interstitials().holdsAd());
        LogCapture log;
        interstitials().ad_showInterstitialAd(); // nothing held in between
        QCOMPARE(first->shows, 1);
        QCOMPARE(log.count({QStringLiteral("Warning: attempt to show interstitial before loaded.")}), 1);

        QVERIFY(!first->disposed);
        dismissed ? first->dismiss() : first->failToShow();
        QVERIFY(first->disposed);
        QCOMPARE(layer().interstitialLoads.size(), 2);
        QVERIFY(interstitials().holdsAd());
        QCOMPARE(layer().interstitials.size(), std::size_t(2));
    }

    // The root's build prepares an interstitial for accounts other than VIP
    // on phones, at every build.
    void rootPreparation_data()
    {
        QTest::addColumn<OsPlatform>("platform");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<int>("loads");
        QTest::newRow("android free") << OsPlatform::Android << false << 2;
        QTest::newRow("ios free") << OsPlatform::Ios << false << 2;
        QTest::newRow("android VIP") << OsPlatform::Android << true << 0;
        QTest::newRow("macos") << OsPlatform::Macos << false << 0;
        QTest::newRow("linux") << OsPlatform::Linux << false << 0;
        QTest::newRow("windows") << OsPlatform::Windows << false << 0;
    }
    void rootPreparation()
    {
        QFETCH(OsPlatform, platform);
        QFETCH(bool, vip);
        QFETCH(int, loads);
        auto f = fixture(platform);
        f->model->setUserInfo(vip ? vipUser() : kFreeUser);
        layer().interstitialOutcomes = {false, false, false, false};
        interstitials().prepareForRoot(*f->model);
        interstitials().prepareForRoot(*f->model); // a second build
        QTRY_COMPARE(layer().initializeCalls, loads ? 2 : 0);
        // Every load fails: the first build tries twice, the second once
        // more (the count already stands at the limit).
        QTRY_COMPARE(layer().interstitialLoads.size(), loads ? loads + 1 : 0);
    }

    // Connects through the tunnel reactions: nothing at the first connect
    // of the process, then the held interstitial at each later one, on
    // phones for accounts other than VIP.
    void showAfterConnect_data()
    {
        QTest::addColumn<OsPlatform>("platform");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<QList<int>>("showsAfterEachConnect");
        QTest::newRow("android free") << OsPlatform::Android << false << QList<int>{0, 1, 2};
        QTest::newRow("ios free") << OsPlatform::Ios << false << QList<int>{0, 1, 2};
        QTest::newRow("android VIP") << OsPlatform::Android << true << QList<int>{0, 0, 0};
        QTest::newRow("macos free") << OsPlatform::Macos << false << QList<int>{0, 0, 0};
        QTest::newRow("linux free") << OsPlatform::Linux << false << QList<int>{0, 0, 0};
    }
    void showAfterConnect()
    {
        QFETCH(OsPlatform, platform);
        QFETCH(bool, vip);
        QFETCH(QList<int>, showsAfterEachConnect);
        auto f = fixture(platform);
        f->model->setUserInfo(vip ? vipUser() : kFreeUser);
        f->model->setUserJWT({{"access_token", "token"}});
        f->model->setTime2rate(f->clock.addDays(30)); // no rating asked for
        ModelEngagementLayer engagement(f->model.get());
        setEngagementLayer(&engagement);
        layer().interstitialOutcomes = {true, true, true, true};
        interstitials().prepareForRoot(*f->model);
        TunnelReactions reactions(f->model.get());
        int shows = 0;
        for (int expected : showsAfterEachConnect) {
            QCoro::waitFor(reactions.react(ZephyxVpnState::connected));
            shows = 0;
            for (const auto &ad : layer().interstitials)
                shows += ad->shows;
            QCOMPARE(shows, expected);
            // The user closes the ad: the next one loads.
            for (const auto &ad : layer().interstitials)
                if (ad->shows && !ad->disposed)
                    ad->dismiss();
        }
        setEngagementLayer(nullptr);
    }

    // A skin page's banner: loaded when its surroundings change, for every
    // account type but exactly VIP, on phones only.
    void bannerLoad_data()
    {
        QTest::addColumn<OsPlatform>("platform");
        QTest::addColumn<Account::Type>("type");
        QTest::addColumn<bool>("loads");
        QTest::newRow("android free") << OsPlatform::Android << Account::Type::FreeUser << true;
        QTest::newRow("ios signed out") << OsPlatform::Ios << Account::Type::NotLogin << true;
        QTest::newRow("infinity VIP") << OsPlatform::Android << Account::Type::InfinityVIP << true;
        QTest::newRow("expired VIP") << OsPlatform::Ios << Account::Type::ExpiredVIP << true;
        QTest::newRow("VIP") << OsPlatform::Android << Account::Type::VIP << false;
        QTest::newRow("macos") << OsPlatform::Macos << Account::Type::FreeUser << false;
        QTest::newRow("linux") << OsPlatform::Linux << Account::Type::FreeUser << false;
        QTest::newRow("windows") << OsPlatform::Windows << Account::Type::FreeUser << false;
    }
    void bannerLoad()
    {
        QFETCH(OsPlatform, platform);
        QFETCH(Account::Type, type);
        QFETCH(bool, loads);
        seams::setPlatform(platform);
        BannerState page;
        page.surroundingsChanged(type, 411.7, 800);
        QCOMPARE(page.orientation(), AdOrientation::Portrait);
        if (!loads) {
            QTest::qWait(20);
            QVERIFY(layer().sizeRequests.isEmpty());
            QVERIFY(!page.bannerAd());
            return;
        }
        QCOMPARE(layer().sizeRequests, (QList<QPair<AdOrientation, int>>{{AdOrientation::Portrait, 411}}));
        QCOMPARE(layer().banners.size(), std::size_t(1));
        QCOMPARE(layer().banners[0]->unitId, platform == OsPlatform::Ios ? QStringLiteral("demo-banner-ios")
                                                                         : QStringLiteral("demo-banner-android"));
        QVERIFY(!page.bannerLoaded());
        QTRY_VERIFY(page.bannerLoaded());
        QCOMPARE(page.bannerAd(), layer().banners[0]);
    }

    // Failures leave the slot empty: no size, or a banner that did not load
    // (and is released).
    void bannerFailures_data()
    {
        QTest::addColumn<bool>("size");
        QTest::addColumn<QString>("logged");
        QTest::newRow("no banner size") << false << "Unable to get height of anchored banner.";
        QTest::newRow("load failed") << true << "Failed to load an anchored adaptive banner ad";
    }
    void bannerFailures()
    {
        QFETCH(bool, size);
        QFETCH(QString, logged);
        if (!size)
            layer().bannerSize.reset();
        layer().bannerOutcome = false;
        LogCapture log;
        BannerState page;
        page.surroundingsChanged(Account::Type::FreeUser, 400, 800);
        QTRY_COMPARE(log.count({logged}), 1);
        QVERIFY(!page.bannerLoaded());
        QVERIFY(!page.bannerAd());
        if (size)
            QVERIFY(layer().banners[0]->disposed);
    }

    // A new orientation reloads the banner for it: the old one is released
    // and the slot stays empty until the new one has loaded. Any later load
    // releases the previous banner too, and so does the page's end.
    void bannerOrientation()
    {
        auto page = std::make_unique<BannerState>();
        page->surroundingsChanged(Account::Type::FreeUser, 400, 800);
        QTRY_VERIFY(page->bannerLoaded());

        page->surroundingsChanged(Account::Type::FreeUser, 800, 400); // rotated
        QCOMPARE(page->orientation(), AdOrientation::Landscape);
        QVERIFY(layer().banners[0]->disposed);
        QVERIFY(!page->bannerLoaded()); // empty while the new one loads
        QTRY_VERIFY(page->bannerLoaded());
        QCOMPARE(page->bannerAd(), layer().banners[1]);
        QCOMPARE(layer().sizeRequests.last(), (QPair<AdOrientation, int>{AdOrientation::Landscape, 800}));

        page->surroundingsChanged(Account::Type::FreeUser, 800, 400); // e.g. the locale changed
        QVERIFY(layer().banners[1]->disposed);
        QTRY_VERIFY(page->bannerLoaded());
        page.reset();
        QVERIFY(layer().banners[2]->disposed);
    }
};

QTEST_GUILESS_MAIN(TestAdvertising)
#include "tst_advertising.moc"

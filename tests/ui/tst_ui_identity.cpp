// One phone user's journey: the window runs as on Android, with recording
// identity and advertising layers. Google sign-in with a token the service
// issued, the banner of a free account, then Apple sign-in (as on iOS) into
// a VIP account, which sees no banner.
#include "fake_ads_layer.h"
#include "fake_identity_layers.h"
#include "ui_app.h"
#include "ui_selectors.h"

#include "app_controller.h"
#include "l10n/localizations.h"
#include "model/account_actions.h"
#include "model/app_globals.h"
#include "model/data_model.h"
#include "platform/seams.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qx;
using namespace qx::test;

namespace {
const QString kGoogleEmail = QStringLiteral("runner@quarnix.example");
const QString kVipEmail = QStringLiteral("demo@quarnix.example");
constexpr int kWindowWidth = 400;
constexpr int kWindowHeight = 800;
constexpr int kNoBannerWaitMs = 1500;

// The test layer's banner view: what a QML-drawn banner would show.
constexpr auto kBannerQml = R"(import QtQuick
Rectangle {
    objectName: "testAdView"
    color: "#FFF3C4"
    border.color: "#C9A227"
    Text {
        anchors.centerIn: parent
        text: "Test ad · 360 × 56"
        color: "#5B4A00"
        font.pixelSize: 15
    }
}
)";
} // namespace

class UiIdentityTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    IdentityLayersInstalled identity;
    AdsLayerInstalled ads;
    UiApp app;

    DataModel *model() const { return AppController::instance()->model(); }
    QString identityToken(const QString &source, const QString &email)
    {
        return app.control("POST", QStringLiteral("/control/identity/") + source, {{QStringLiteral("email"), email}})
            .value(QStringLiteral("token"))
            .toString();
    }
    bool bannerShown() const
    {
        QQuickItem *banner = app.item(ui::kAdBanner);
        return banner && banner->isVisible() && banner->width() > 0;
    }
    // Signs out and asks for the sheet, as the settings' sign-in and
    // sign-out tile does.
    void signOutAndOpenSheet()
    {
        QCoro::waitFor(loginlogout(*model()));
        QCOMPARE(model()->_serviceType(), QStringLiteral("NotLogin"));
        QCoro::waitFor(loginlogout(*model()));
        QVERIFY(app.waitShown(ui::kAuthSheet));
    }

private Q_SLOTS:
    void cleanup()
    {
        const QStringList warnings = app.takeQmlWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }
    void initTestCase()
    {
        QFile view(dir.filePath(QStringLiteral("TestAdView.qml")));
        QVERIFY(view.open(QIODevice::WriteOnly));
        view.write(kBannerQml);
        view.close();
        ads.layer.bannerView = QUrl::fromLocalFile(view.fileName());
        identity.google.idTokenFor = [this](const QString &email) {
            return identityToken(QStringLiteral("google"), email);
        };
        seams::setPlatform(OsPlatform::Android);
        QVERIFY2(app.start(), qPrintable(app.error()));
        app.window()->resize(kWindowWidth, kWindowHeight);
    }
    void cleanupTestCase() { seams::setPlatform(std::nullopt); }

    // The sheet offers Google's button; a signed-out user gets the banner.
    void sheetOffersGoogle()
    {
        QVERIFY(app.waitShown(ui::kAuthSheet));
        QVERIFY(app.waitText(ui::kAuthIdentity, QStringLiteral("🇬 Google Sign In")));
        QCOMPARE(identity.google.silentCalls, 1); // tried as the sheet opened
        app.screenshot(QStringLiteral("android-sheet-google"));
    }

    // The chooser gives an account the service has not seen: a new free
    // account, signed in and stored as after an e-mail sign-in.
    void googleJourney()
    {
        identity.google.chosen = GoogleAccount{QStringLiteral("g-7"), kGoogleEmail, QStringLiteral("Runner")};
        QVERIFY(app.click(ui::kAuthIdentity));
        QVERIFY(app.waitGone(ui::kAuthSheet));
        QVERIFY(app.waitTextContains(ui::kNoticeText, QStringLiteral("Google ") + l10n::text("sign_in") + " OK"));
        QTRY_COMPARE(model()->userInfo().value(QStringLiteral("email")).toString(), kGoogleEmail);
        QVERIFY(model()->userJWT().value(QStringLiteral("access_token")).isString());
        QCOMPARE(model()->_serviceType(), QStringLiteral("FreeUser"));
        QCOMPARE(identity.google.chooserCalls, 1);
    }

    // A free account on a phone: the layer's banner in the home page's slot.
    void freeUserSeesTheBanner()
    {
        QTRY_VERIFY_WITH_TIMEOUT(bannerShown(), UiApp::kStepTimeoutMs);
        QQuickItem *banner = app.item(ui::kAdBanner);
        QCOMPARE(banner->width(), 360.0);
        QCOMPARE(banner->height(), 56.0);
        QVERIFY(app.waitShown(QStringLiteral("testAdView")));
        QCOMPARE(ads.layer.sizeRequests.last().first, AdOrientation::Portrait);
        // The native view's place follows the slot.
        QTRY_VERIFY(!ads.layer.banners.back()->placements.isEmpty());
        QCOMPARE(ads.layer.banners.back()->placements.last().size(), QSizeF(360, 56));
        QVERIFY(ads.layer.initializeCalls >= 1);
        app.screenshot(QStringLiteral("android-home-banner"));
    }

    // Apple's button on iOS, into the VIP demo account: no banner for VIP.
    void appleJourneyToVip()
    {
        seams::setPlatform(OsPlatform::Ios);
        signOutAndOpenSheet();
        QVERIFY(app.waitText(ui::kAuthIdentity, QStringLiteral("Sign in with Apple")));
        QCOMPARE(identity.google.signOutCalls, 0); // signed out on iOS: Google is left alone
        app.screenshot(QStringLiteral("ios-sheet-apple"));
        identity.apple.credential = {QStringLiteral("000123.vip"), identityToken(QStringLiteral("apple"), kVipEmail),
                                     std::nullopt, std::nullopt, std::nullopt};
        QVERIFY(app.click(ui::kAuthIdentity));
        QVERIFY(app.waitGone(ui::kAuthSheet));
        QTRY_COMPARE(model()->userInfo().value(QStringLiteral("email")).toString(), kVipEmail);
        QCOMPARE(model()->_serviceType(), QStringLiteral("VIP"));
        QTest::qWait(kNoBannerWaitMs);
        QVERIFY(!bannerShown());
        app.screenshot(QStringLiteral("ios-home-vip"));
    }
};

QTEST_MAIN(UiIdentityTest)
#include "tst_ui_identity.moc"

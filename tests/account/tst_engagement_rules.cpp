// Engagement without a service: store addresses and outside pages, the
// share result bar, the share gap and guard, and when rating asks for an
// in-app review or opens the store.
#include "account_rules_fixture.h"

#include <QCoroTask>

using namespace qx;
using namespace qx::test;

// Calls the store-link, share and rating functions and checks what reached the fixture's
// recorders: launched addresses, shared texts, review requests, message bars, notices and
// analytics events. A function with a _data() partner runs once per row, and init() and cleanup()
// wrap each run, so the counts compared with 0 or 1 start from a fresh fixture. Times are set
// relative to the fixture's clock, which lets the date checks compare exact values.
class EngagementRulesTest : public QObject, private AccountRulesFixture {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(setUpProgram()); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void cleanupTestCase() { tearDownProgram(); }

    void storeUrl_data()
    {
        QTest::addColumn<OsPlatform>("platform");
        QTest::addColumn<QString>("appId");
        QTest::addColumn<QString>("url");
        QTest::newRow("ios") << OsPlatform::Ios << "com.zentari.quarnixvpn"
                             << "https://apps.apple.com/app/id1000000001";
        // The Microsoft id leads to the same App Store number as the com. id in the row above, so
        // both names of the app have to be known.
        QTest::newRow("macos microsoft id") << OsPlatform::Macos << "store.microsoft.quarnixvpn"
                                            << "https://apps.apple.com/app/id1000000001";
        // An id without an App Store number gives an empty string instead of a link that leads
        // nowhere.
        QTest::newRow("macos unknown") << OsPlatform::Macos << "com.zentari.unknownvpn"
                                       << "";
        QTest::newRow("windows") << OsPlatform::Windows << "com.zentari.quarnixvpn"
                                 << "https://apps.microsoft.com/detail/quarnixvpn";
        // Linux falls back to the Google Play page and expects the same address form as Android.
        QTest::newRow("linux") << OsPlatform::Linux << "com.zentari.quarnixvpn"
                               << "https://play.google.com/store/apps/details?id=com.zentari.quarnixvpn";
        // The id has to be percent-encoded: left as it is, a&b=c would be read as id=a followed by
        // a second parameter b=c.
        QTest::newRow("android encoded") << OsPlatform::Android << "a&b=c"
                                         << "https://play.google.com/store/apps/details?id=a%26b%3Dc";
    }
    void storeUrl()
    {
        QFETCH(OsPlatform, platform);
        QFETCH(QString, appId);
        QFETCH(QString, url);
        QCOMPARE(appStoreUrl(platform, appId), url);
    }

    void outsidePages()
    {
        QCOMPARE(url_privacy_policy(), QStringLiteral("https://quarnix.example/privacy-policy-h5.html"));
        QCOMPARE(url_terms_of_service(), QStringLiteral("https://quarnix.example/terms-of-service-h5.html"));
        QCOMPARE(feedbackMailUrl(), QStringLiteral("mailto:feedback@quarnix.example?subject=Quarnix VPN FeedBack&body="
                                                   "Hello Developer Team:\nGood Job!\nAnd I want a new feature ..."));
        // The launcher records addresses in call order. The privacy page is only compared as text
        // above and never opened, so exactly two entries are expected.
        QCoro::waitFor(terms_of_service());
        QCoro::waitFor(openFeedbackMail());
        QCOMPARE(launcher.opened(), (QList<QString>{url_terms_of_service(), feedbackMailUrl()}));
    }

    void shareResultBar_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // The target line belongs to a success alone. The other two rows are given the same
        // clipboard target and expect it to be dropped.
        QTest::newRow("success") << int(ShareResult::Status::success) << "Share result: success\nShared to: clipboard";
        QTest::newRow("dismissed") << int(ShareResult::Status::dismissed) << "Share result: dismissed";
        QTest::newRow("unavailable") << int(ShareResult::Status::unavailable) << "Share result: unavailable";
    }
    void shareResultBar()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QCOMPARE(getResultSnackBar({ShareResult::Status(status), QStringLiteral("clipboard")}), text);
    }

    void shareGap_data()
    {
        QTest::addColumn<int>("lastShareSecs"); // relative to now; 9999: never shared
        QTest::addColumn<bool>("shares");
        // Five seconds is too soon and ten is enough; the rows leave the exact limit between them
        // open.
        QTest::newRow("5 s ago") << -5 << false;
        QTest::newRow("just now") << 0 << false;
        QTest::newRow("10 s ago") << -10 << true;
        // A last share in the future, as after the clock was set back, must not block. A plain
        // test for elapsed time below the gap would see -60 seconds and refuse.
        QTest::newRow("in the future") << 60 << true;
        QTest::newRow("never") << 9999 << true;
    }
    void shareGap()
    {
        QFETCH(int, lastShareSecs);
        QFETCH(bool, shares);
        signInLocally();
        // For 9999 the model's time stays unset, which exercises the never-shared path instead of
        // a very old date.
        if (lastShareSecs != 9999)
            model().setLasttimeShare(fx->clock.addSecs(lastShareSecs));
        QCoro::waitFor(shareApp(model(), QRect(10, 20, 30, 40)));
        QCOMPARE(sheet.shares().size(), shares ? 1 : 0);
        // A share refused for coming too soon is silent: no sheet and no message bar.
        if (!shares) {
            QVERIFY(shown().messageBars.isEmpty());
            return;
        }
        QCOMPARE(sheet.shares().at(0).text,
                 QStringLiteral("https://play.google.com/store/apps/details?id=com.zentari.quarnixvpn"));
        QCOMPARE(sheet.shares().at(0).subject, QStringLiteral("Share a pretty look and funny tool APP to you"));
        QCOMPARE(sheet.shares().at(0).origin, QRect(10, 20, 30, 40));
        QCOMPARE(shown().messageBars, QStringList{QStringLiteral("Share result: success\nShared to: clipboard")});
        // The successful share starts the next gap. The match is exact, so the time has to come
        // from the fixture's clock.
        QCOMPARE(model().lasttimeShare(), fx->clock);
        QCOMPARE(analytics.events().last().name, QStringLiteral("share"));
        QCOMPARE(analytics.events().last().parameters.value(QStringLiteral("method")).toString(),
                 QStringLiteral("text"));
    }

    void shareRefusedWithReferer()
    {
        // This record has an e-mail as well as a referer, and the share is still turned down with
        // the sign-in notice and without opening the sheet.
        signInLocally({{QStringLiteral("email"), QStringLiteral("a@b.c")},
                       {QStringLiteral("referer"), QStringLiteral("123456")}});
        QCoro::waitFor(shareApp(model()));
        QVERIFY(sheet.shares().isEmpty());
        QCOMPARE(shown().notices, QStringList{QStringLiteral("Must SIGN IN First")});
    }

    void rate_data()
    {
        QTest::addColumn<OsPlatform>("platform");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<int>("time2rateDays"); // relative to now; 9999: never rated
        QTest::addColumn<bool>("reviewAvailable");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("expectReview");
        QTest::addColumn<QString>("expectUrl");
        QTest::addColumn<int>("expectDays");
        const QString play = QStringLiteral("https://play.google.com/store/apps/details?id=com.zentari.quarnixvpn");
        // With no earlier rating and a review available, the review is requested and the date
        // moves to now plus 7 days; the VIP row below moves it by 100.
        QTest::newRow("fresh phone") << OsPlatform::Android << false << 9999 << true << false << true << "" << 7;
        QTest::newRow("fresh phone vip") << OsPlatform::Ios << true << 9999 << true << false << true << "" << 100;
        QTest::newRow("due, connected, review")
            << OsPlatform::Android << false << -8 << true << true << true << "" << 7;
        // The limit is strict: 8 days ago is due, exactly 7 is not. Being disconnected, this row
        // opens the store instead.
        QTest::newRow("7 days is not due") << OsPlatform::Android << false << -7 << true << false << false << play << 7;
        // Thirty days is well past due, but without an available review the store page takes its
        // place.
        QTest::newRow("review unavailable")
            << OsPlatform::Android << false << -30 << false << false << false << play << 7;
        // On the desktop rows the review is marked available and the date is unset, yet the store
        // opens: the in-app review is left to the phones.
        QTest::newRow("linux down") << OsPlatform::Linux << false << 9999 << true << false << false << play << 7;
        QTest::newRow("windows down") << OsPlatform::Windows << false << 9999 << true << false << false
                                      << "https://apps.microsoft.com/detail/quarnixvpn" << 7;
        // While connected and with no review due, nothing opens and nothing is reported, but the
        // date still moves on by 7 days.
        QTest::newRow("connected, not due") << OsPlatform::Android << false << -1 << true << true << false << "" << 7;
        QTest::newRow("linux connected vip") << OsPlatform::Linux << true << 9999 << true << true << false << "" << 100;
    }
    void rate()
    {
        QFETCH(OsPlatform, platform);
        QFETCH(bool, vip);
        QFETCH(int, time2rateDays);
        QFETCH(bool, reviewAvailable);
        QFETCH(bool, connected);
        QFETCH(bool, expectReview);
        QFETCH(QString, expectUrl);
        QFETCH(int, expectDays);
        seams::setPlatform(platform);
        if (vip)
            model().setUserInfo(vipRecord(fx->clock));
        if (time2rateDays != 9999)
            model().setTime2rate(fx->clock.addDays(time2rateDays));
        review.available = reviewAvailable;
        model().setZephyxVpnState(connected ? zephyx::ZephyxVpnState::connected : zephyx::ZephyxVpnState::disconnected);

        QCoro::waitFor(rateApp(model()));
        QCOMPARE(review.requests, expectReview ? 1 : 0);
        QCOMPARE(launcher.opened(), expectUrl.isEmpty() ? QList<QString>{} : QList<QString>{expectUrl});
        // Checked for each row, since the date moves even when neither a review nor a store page
        // was shown.
        QCOMPARE(model().time2rate(), fx->clock.addDays(expectDays));
        // One event is expected when something was shown, and its method tells the review from the
        // store launch.
        const bool reported = expectReview || !expectUrl.isEmpty();
        QCOMPARE(analytics.events().size(), reported ? 1 : 0);
        if (reported)
            QCOMPARE(analytics.events().at(0).parameters.value(QStringLiteral("method")).toString(),
                     expectReview ? QLatin1String(kInAppReviewMethod) : QLatin1String("launch"));
    }
};

QTEST_MAIN(EngagementRulesTest)
#include "tst_engagement_rules.moc"

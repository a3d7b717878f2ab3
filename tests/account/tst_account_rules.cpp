// Account actions and engagement without a service: the service error text,
// the sheet's checks and colours, the guard, share and rate rules, store
// addresses and the PIN countdown.
#include "fake_dialogs.h"
#include "fake_vpn_platform.h"
#include "model_fixture.h"

#include "l10n/localizations.h"
#include "model/account_actions.h"
#include "model/engagement.h"
#include "model/iso_time.h"
#include "model/pin_countdown.h"
#include "model/service_error_text.h"
#include "platform/analytics.h"
#include "platform/review_prompt.h"
#include "platform/url_launcher.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace qx;
using namespace qx::test;

namespace {
// A port on which nothing listens: requests fail at once, never leave the host.
quint16 closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

QJsonObject vipRecord(const QDateTime &now)
{
    return {{QStringLiteral("email"), QStringLiteral("vip@example.com")},
            {QStringLiteral("purchased"),
             QJsonArray{QJsonObject{{QStringLiteral("stoptime"), toIsoLocal(now.addDays(30))}}}}};
}
} // namespace

class AccountRulesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ModelFixture> fx;
    std::unique_ptr<DialogsInstalled> dialogs;
    RecordingUrlLauncher launcher;
    RecordingShareSheet sheet;
    RecordingReviewPrompt review;
    RecordingAnalytics analytics;

    DataModel &model() { return *fx->model; }
    RecordingDialogs &shown() { return dialogs->dialogs; }
    void signInLocally(const QJsonObject &record = {{QStringLiteral("email"), QStringLiteral("user@example.com")}})
    {
        model().setUserInfo(record);
        model().setUserJWT({{QStringLiteral("access_token"), QStringLiteral("opaque")}});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(l10n::install(QStringLiteral("en")));
        test::FakeVpnPlatform::install();
        seams::setBuildSettings(BuildSettings::withOverrides(
            {{QStringLiteral("service_host"), QStringLiteral("127.0.0.1:%1").arg(closedPort())}}));
    }
    void init()
    {
        fx = std::make_unique<ModelFixture>();
        fx->model = std::make_unique<DataModel>(fx->store.get(), &analytics);
        fx->model->httpTimeouts = {1500, 1500};
        dialogs = std::make_unique<DialogsInstalled>();
        launcher.clear();
        launcher.accept = true;
        sheet = RecordingShareSheet{};
        review = RecordingReviewPrompt{};
        analytics.clear();
        setUrlLauncher(&launcher);
        setShareSheet(&sheet);
        setReviewPrompt(&review);
        seams::setPlatform(OsPlatform::Linux);
        globals().isAuthShow = true;
        authInputs() = AuthInputs{};
    }
    void cleanup()
    {
        setUrlLauncher(nullptr);
        setShareSheet(nullptr);
        setReviewPrompt(nullptr);
        seams::setPlatform(std::nullopt);
        dialogs.reset();
        fx.reset();
    }
    void cleanupTestCase() { seams::setBuildSettings(std::nullopt); }

    void resperrText_data()
    {
        QTest::addColumn<int>("status"); // 0: missing
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("non_field_errors") << 400 << QByteArray(R"({"non_field_errors":["Unable to log in."]})") << true
                                          << QStringLiteral("(400) :  Unable to log in.");
        QTest::newRow("__all__") << 400 << QByteArray(R"({"__all__":["Bad PIN."]})") << true
                                 << QStringLiteral("(400) : all: Bad PIN.");
        QTest::newRow("plain text") << 500 << QByteArray("Server Error") << false << QStringLiteral("(500) : Server Error");
        QTest::newRow("missing status") << 0 << QByteArray("gone") << false << QStringLiteral("(null) : gone");
        QTest::newRow("field list") << 400 << QByteArray(R"({"email":["A","B"]})") << true << QStringLiteral("(400) : email: A, B");
        QTest::newRow("scalars") << 403 << QByteArray(R"({"a":null,"b":5,"c":true,"d":1.5})") << true
                                 << QStringLiteral("(403) : a: null, b: 5, c: true, d: 1.5");
        QTest::newRow("nested") << 400 << QByteArray(R"({"x":{"y":["z"]}})") << true << QStringLiteral("(400) : x: y: z");
        QTest::newRow("multi-line text") << 502 << QByteArray("bad\ngateway") << false << QStringLiteral("(502) : bad gateway");
    }
    void resperrText()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, json);
        QFETCH(QString, expected);
        HttpResponse r;
        r.statusCode = status;
        r.isJson = json;
        r.data = json ? QJsonDocument::fromJson(body).object() : QJsonValue(QString::fromUtf8(body));
        QCOMPARE(resperr(r), expected);
    }

    void accentColour_data()
    {
        QTest::addColumn<OsPlatform>("platform");
        QTest::addColumn<QString>("appId");
        QTest::addColumn<quint32>("colour");
        QTest::newRow("linux") << OsPlatform::Linux << "com.zentari.quarnixvpn" << 0xFF3A5160u;
        QTest::newRow("ios") << OsPlatform::Ios << "com.zentari.bellothvpn" << 0xFF3A5160u;
        QTest::newRow("android quarnix") << OsPlatform::Android << "com.zentari.quarnixvpn" << 0xFFBF360Cu;
        QTest::newRow("android belloth") << OsPlatform::Android << "com.zentari.bellothvpn" << 0xFF00695Cu;
        QTest::newRow("android driskel") << OsPlatform::Android << "com.zentari.driskelvpn" << 0xFF767676u;
        QTest::newRow("android tindral") << OsPlatform::Android << "com.zentari.tindralvpn" << 0x73000000u;
        QTest::newRow("android other") << OsPlatform::Android << "com.zentari.marvushvpn" << 0xFF3A5160u;
    }
    void accentColour()
    {
        QFETCH(OsPlatform, platform);
        QFETCH(QString, appId);
        QFETCH(quint32, colour);
        QCOMPARE(authAccentColour(platform, appId), colour);
    }

    void storeUrl_data()
    {
        QTest::addColumn<OsPlatform>("platform");
        QTest::addColumn<QString>("appId");
        QTest::addColumn<QString>("url");
        QTest::newRow("ios") << OsPlatform::Ios << "com.zentari.quarnixvpn" << "https://apps.apple.com/app/id1000000001";
        QTest::newRow("macos microsoft id") << OsPlatform::Macos << "store.microsoft.quarnixvpn"
                                            << "https://apps.apple.com/app/id1000000001";
        QTest::newRow("macos unknown") << OsPlatform::Macos << "com.zentari.unknownvpn" << "";
        QTest::newRow("windows") << OsPlatform::Windows << "com.zentari.quarnixvpn" << "https://apps.microsoft.com/detail/quarnixvpn";
        QTest::newRow("linux") << OsPlatform::Linux << "com.zentari.quarnixvpn"
                               << "https://play.google.com/store/apps/details?id=com.zentari.quarnixvpn";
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
        QCoro::waitFor(terms_of_service());
        QCoro::waitFor(openFeedbackMail());
        QCOMPARE(launcher.opened(), (QList<QString>{url_terms_of_service(), feedbackMailUrl()}));
    }

    void shareResultBar_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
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

    void loginedGuard_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("token");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("signed in") << QByteArray(R"({"email":"a@b.c","referer":null})") << true << true;
        QTest::newRow("with referer") << QByteArray(R"({"email":"a@b.c","referer":"123456"})") << true << false;
        QTest::newRow("signed out") << QByteArray(R"({"_email":"a@b.c"})") << false << false;
    }
    void loginedGuard()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, token);
        QFETCH(bool, allowed);
        model().setUserInfo(QJsonDocument::fromJson(record).object());
        if (token)
            model().setUserJWT({{QStringLiteral("access_token"), QStringLiteral("opaque")}});
        QCOMPARE(QCoro::waitFor(logined(model())), allowed);
        QCOMPARE(shown().notices, allowed ? QStringList{} : QStringList{QStringLiteral("Must SIGN IN First")});
    }

    void shareGap_data()
    {
        QTest::addColumn<int>("lastShareSecs"); // relative to now; 9999: never shared
        QTest::addColumn<bool>("shares");
        QTest::newRow("5 s ago") << -5 << false;
        QTest::newRow("just now") << 0 << false;
        QTest::newRow("10 s ago") << -10 << true;
        QTest::newRow("in the future") << 60 << true;
        QTest::newRow("never") << 9999 << true;
    }
    void shareGap()
    {
        QFETCH(int, lastShareSecs);
        QFETCH(bool, shares);
        signInLocally();
        if (lastShareSecs != 9999)
            model().setLasttimeShare(fx->clock.addSecs(lastShareSecs));
        QCoro::waitFor(shareApp(model(), QRect(10, 20, 30, 40)));
        QCOMPARE(sheet.shares().size(), shares ? 1 : 0);
        if (!shares) {
            QVERIFY(shown().messageBars.isEmpty());
            return;
        }
        QCOMPARE(sheet.shares().at(0).text, QStringLiteral("https://play.google.com/store/apps/details?id=com.zentari.quarnixvpn"));
        QCOMPARE(sheet.shares().at(0).subject, QStringLiteral("Share a pretty look and funny tool APP to you"));
        QCOMPARE(sheet.shares().at(0).origin, QRect(10, 20, 30, 40));
        QCOMPARE(shown().messageBars, QStringList{QStringLiteral("Share result: success\nShared to: clipboard")});
        QCOMPARE(model().lasttimeShare(), fx->clock);
        QCOMPARE(analytics.events().last().name, QStringLiteral("share"));
        QCOMPARE(analytics.events().last().parameters.value(QStringLiteral("method")).toString(), QStringLiteral("text"));
    }

    void shareRefusedWithReferer()
    {
        signInLocally({{QStringLiteral("email"), QStringLiteral("a@b.c")}, {QStringLiteral("referer"), QStringLiteral("123456")}});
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
        QTest::newRow("fresh phone") << OsPlatform::Android << false << 9999 << true << false << true << "" << 7;
        QTest::newRow("fresh phone vip") << OsPlatform::Ios << true << 9999 << true << false << true << "" << 100;
        QTest::newRow("due, connected, review") << OsPlatform::Android << false << -8 << true << true << true << "" << 7;
        QTest::newRow("7 days is not due") << OsPlatform::Android << false << -7 << true << false << false << play << 7;
        QTest::newRow("review unavailable") << OsPlatform::Android << false << -30 << false << false << false << play << 7;
        QTest::newRow("linux down") << OsPlatform::Linux << false << 9999 << true << false << false << play << 7;
        QTest::newRow("windows down") << OsPlatform::Windows << false << 9999 << true << false << false
                                      << "https://apps.microsoft.com/detail/quarnixvpn" << 7;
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
        QCOMPARE(model().time2rate(), fx->clock.addDays(expectDays));
        const bool reported = expectReview || !expectUrl.isEmpty();
        QCOMPARE(analytics.events().size(), reported ? 1 : 0);
        if (reported)
            QCOMPARE(analytics.events().at(0).parameters.value(QStringLiteral("method")).toString(),
                     expectReview ? QLatin1String(kInAppReviewMethod) : QLatin1String("launch"));
    }

    void sheetChecks_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<QString>("message");
        const QString enough = QStringLiteral("Please Input Enought Info First!");
        const QString agree = QStringLiteral("Must Agree First!");
        QTest::newRow("sign in, no password") << 0 << "a@b.c" << "" << "" << true << enough;
        QTest::newRow("sign in, no e-mail") << 0 << "" << "pw" << "" << true << enough;
        QTest::newRow("sign up, no PIN") << 1 << "a@b.c" << "pw" << "" << true << enough;
        QTest::newRow("sign in, not agreed") << 0 << "a@b.c" << "pw" << "" << false << agree;
        QTest::newRow("sign up, not agreed") << 1 << "a@b.c" << "pw" << "123456" << false << agree;
        QTest::newRow("reset ignores agreement") << 2 << "a@b.c" << "pw" << "" << false << enough;
    }
    void sheetChecks()
    {
        QFETCH(int, mode);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, pin);
        QFETCH(bool, agreed);
        QFETCH(QString, message);
        AuthSheet s(model());
        s.setAuthMode(mode);
        s.setEmail(email);
        s.setPassword(password);
        s.setPin(pin);
        s.setAgreed(agreed);
        QCoro::waitFor(s.submitTask());
        QCOMPARE(s.sheetMessage(), message);
        QVERIFY(!s.isBusy());
        QVERIFY(analytics.events().isEmpty()); // nothing submitted
    }

    void sheetTexts()
    {
        AuthSheet s(model());
        QCOMPARE(s.submitText(), QStringLiteral("📨 Email SIGN IN"));
        QCOMPARE(s.passwordLabel(), QStringLiteral("Password"));
        QVERIFY(!s.pinVisible());
        QCOMPARE(s.pinButtonText(), QStringLiteral("Send\nPin"));
        QCOMPARE(s.accentColorName(), QStringLiteral("#FF3A5160"));
        s.setAuthMode(2);
        QCOMPARE(s.passwordLabel(), QStringLiteral("New Password"));
        QVERIFY(!s.agreementVisible());
        QCOMPARE(s.title(), globals().packageInfo.appName + QStringLiteral(" RESET PASSWORD"));
        const AuthInputs in{1, QStringLiteral(" a@b.c "), QStringLiteral(" pw "), QStringLiteral(" 123 ")};
        authInputs() = in;
        QCOMPARE(s._postdata(), (QJsonObject{{QStringLiteral("email"), QStringLiteral("a@b.c")},
                                             {QStringLiteral("password1"), QStringLiteral("pw")},
                                             {QStringLiteral("token"), QStringLiteral("123")}}));
    }

    // No answer at all: the sheet is not left busy and says why.
    void sheetTransportFailure()
    {
        AuthSheet s(model());
        authInputs() = AuthInputs{0, QStringLiteral("a@b.c"), QStringLiteral("pw"), {}};
        QCoro::waitFor(s.submitTask());
        QVERIFY(!s.isBusy());
        QVERIFY2(s.sheetMessage().startsWith(QStringLiteral("Fail connectionError")), qPrintable(s.sheetMessage()));
        QVERIFY(!s.isClosed());
    }

    void pinCountdown()
    {
        PinCountdown &countdown = PinCountdown::of(model());
        QCOMPARE(&PinCountdown::of(model()), &countdown);
        countdown.setStepInterval(20);
        countdown.start(3);
        QCOMPARE(countdown.buttonText(), QStringLiteral("3 s"));
        QVERIFY(countdown.blocked());

        // A PIN press while the count runs sends nothing.
        AuthSheet s(model());
        QSignalSpy redraws(&s, &AuthSheet::changed);
        authInputs() = AuthInputs{1, QStringLiteral("a@b.c"), {}, {}};
        QCoro::waitFor(s.requestPinTask());
        QVERIFY(s.sheetMessage().isEmpty());

        QTRY_VERIFY(!countdown.running());
        QCOMPARE(model().sendPinCooldown(), 0);
        QCOMPARE(s.pinButtonText(), QStringLiteral("Send\nPin"));
        QVERIFY(redraws.size() >= 3);

        // A new start replaces a count that is still running.
        countdown.setStepInterval(1000);
        countdown.start(5);
        countdown.start(60);
        QCOMPARE(countdown.remaining(), 60);
        QVERIFY(countdown.running());
    }

    void authCheckOpens_data()
    {
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<bool>("connecting");
        QTest::addColumn<bool>("opens");
        QTest::newRow("signed out, asked") << true << false << false << true;
        QTest::newRow("not asked") << false << false << false << false;
        QTest::newRow("vip record") << true << true << false << false;
        QTest::newRow("tunnel connecting") << true << false << true << false;
    }
    void authCheckOpens()
    {
        QFETCH(bool, flag);
        QFETCH(bool, vip);
        QFETCH(bool, connecting);
        QFETCH(bool, opens);
        globals().isAuthShow = flag;
        model().setUserInfo(vip ? vipRecord(fx->clock) : QJsonObject{{QStringLiteral("_email"), QStringLiteral("me@b.c")}});
        if (connecting)
            model().setZephyxVpnState(zephyx::ZephyxVpnState::connecting);
        // Two builds in quick succession open one sheet.
        auto first = authCheck(model());
        auto second = authCheck(model());
        if (opens) {
            QTRY_VERIFY(shown().authSheet);
            QCOMPARE(globals().isAuthShow, false);
            QCOMPARE(shown().authSheet->email(), QStringLiteral("me@b.c"));
            QCOMPARE(analytics.events().last().name, QStringLiteral("screen_view"));
            QCoro::waitFor(std::move(second));
            shown().authSheet->close();
            QCoro::waitFor(std::move(first));
        } else {
            QCoro::waitFor(std::move(first));
            QCoro::waitFor(std::move(second));
        }
        QCOMPARE(shown().authSheetsOpened, opens ? 1 : 0);
        if (!opens)
            QCOMPARE(globals().isAuthShow, flag);
    }

    void loginlogoutSignedOut()
    {
        globals().isAuthShow = false;
        QSignalSpy notified(&model(), &DataModel::listenersNotified);
        QCoro::waitFor(loginlogout(model()));
        QVERIFY(globals().isAuthShow);
        QCOMPARE(notified.size(), 1);
        QVERIFY(analytics.events().isEmpty());
    }
};

QTEST_MAIN(AccountRulesTest)
#include "tst_account_rules.moc"

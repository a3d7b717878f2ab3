// Account actions without a service: the service error text, the sheet's
// checks, texts and colours, the sign-in guard, the sign-in check, the
// sign-out action and the PIN countdown.
#include "account_rules_fixture.h"

#include "model/pin_countdown.h"
#include "model/service_error_text.h"

#include <QCoroTask>
#include <QSignalSpy>

using namespace qx;
using namespace qx::test;

// Drives DataModel, AuthSheet, PinCountdown and the account functions inside the test process,
// with a service host on which nothing listens, so requests end in a transport error. Table-driven
// slots read their rows from the matching _data slot and run once for each row, each run between
// its own init() and cleanup(). Coroutines are run to their end with QCoro::waitFor(), except
// where a case has to act while one is still suspended. Outcomes are read from the model, the
// sheet and the recording layers. The sheet inputs and the isAuthShow flag live outside the model,
// which is why setUp() resets them as well.
class AccountRulesTest : public QObject, private AccountRulesFixture {
    Q_OBJECT

private Q_SLOTS:
    // The expected texts are English literals, so a failed install of the "en" texts fails here,
    // and Qt Test then runs none of the test functions.
    void initTestCase() { QVERIFY(setUpProgram()); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void cleanupTestCase() { tearDownProgram(); }

    void resperrText_data()
    {
        QTest::addColumn<int>("status"); // 0: missing
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("json");
        QTest::addColumn<QString>("expected");
        // The key non_field_errors is dropped but its separating space stays, so two spaces follow
        // the colon. The comparison is exact: do not tidy them away.
        QTest::newRow("non_field_errors") << 400 << QByteArray(R"({"non_field_errors":["Unable to log in."]})") << true
                                          << QStringLiteral("(400) :  Unable to log in.");
        QTest::newRow("__all__") << 400 << QByteArray(R"({"__all__":["Bad PIN."]})") << true
                                 << QStringLiteral("(400) : all: Bad PIN.");
        QTest::newRow("plain text") << 500 << QByteArray("Server Error") << false
                                    << QStringLiteral("(500) : Server Error");
        // A status code of 0 stands for no status and is printed as "null", not as "(0)".
        QTest::newRow("missing status") << 0 << QByteArray("gone") << false << QStringLiteral("(null) : gone");
        QTest::newRow("field list") << 400 << QByteArray(R"({"email":["A","B"]})") << true
                                    << QStringLiteral("(400) : email: A, B");
        // Non-string values are written as their JSON literals: a null gives "null" and 1.5 stays
        // "1.5". Fields are joined with a comma and a space.
        QTest::newRow("scalars") << 403 << QByteArray(R"({"a":null,"b":5,"c":true,"d":1.5})") << true
                                 << QStringLiteral("(403) : a: null, b: 5, c: true, d: 1.5");
        // Nesting is flattened by repeating the "key: " prefix: x holds y, which holds the list
        // ["z"], giving "x: y: z".
        QTest::newRow("nested") << 400 << QByteArray(R"({"x":{"y":["z"]}})") << true
                                << QStringLiteral("(400) : x: y: z");
        QTest::newRow("multi-line text") << 502 << QByteArray("bad\ngateway") << false
                                         << QStringLiteral("(502) : bad gateway");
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
        // resperr() takes its input from data in both cases: a JSON object when isJson is set,
        // otherwise the raw text wrapped as a JSON string.
        r.data = json ? QJsonDocument::fromJson(body).object() : QJsonValue(QString::fromUtf8(body));
        QCOMPARE(resperr(r), expected);
    }

    void accentColour_data()
    {
        QTest::addColumn<OsPlatform>("platform");
        QTest::addColumn<QString>("appId");
        QTest::addColumn<quint32>("colour");
        QTest::newRow("linux") << OsPlatform::Linux << "com.zentari.quarnixvpn" << 0xFF3A5160u;
        // Outside Android the app id plays no part: this row has another id than the Linux row and
        // expects the same colour.
        QTest::newRow("ios") << OsPlatform::Ios << "com.zentari.bellothvpn" << 0xFF3A5160u;
        QTest::newRow("android quarnix") << OsPlatform::Android << "com.zentari.quarnixvpn" << 0xFFBF360Cu;
        QTest::newRow("android belloth") << OsPlatform::Android << "com.zentari.bellothvpn" << 0xFF00695Cu;
        QTest::newRow("android driskel") << OsPlatform::Android << "com.zentari.driskelvpn" << 0xFF767676u;
        QTest::newRow("android tindral") << OsPlatform::Android << "com.zentari.tindralvpn" << 0x73000000u;
        // An Android app id without a colour of its own falls back to the colour used on the other
        // platforms.
        QTest::newRow("android other") << OsPlatform::Android << "com.zentari.marvushvpn" << 0xFF3A5160u;
    }
    void accentColour()
    {
        QFETCH(OsPlatform, platform);
        QFETCH(QString, appId);
        QFETCH(quint32, colour);
        QCOMPARE(authAccentColour(platform, appId), colour);
    }

    void loginedGuard_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("token");
        QTest::addColumn<bool>("allowed");
        // A referer that is present but null counts as no referer, so the guard lets this account
        // through.
        QTest::newRow("signed in") << QByteArray(R"({"email":"a@b.c","referer":null})") << true << true;
        // This account has a token and is still refused, because logined() also turns away a
        // record that already names a referer.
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
        // Both refusals show the same notice, also when the account is signed in but has a
        // referer. An allowed call must show nothing.
        QCOMPARE(shown().notices, allowed ? QStringList{} : QStringList{QStringLiteral("Must SIGN IN First")});
    }

    void sheetChecks_data()
    {
        // Cast to AuthSheet::AuthMode in the test: 0 is sign in, 1 is sign up and 2 is password
        // reset. Reordering that enum changes what these rows check.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<QString>("message");
        // Matched letter for letter against the sheet's text, so the spelling here has to follow
        // the text the sheet shows.
        const QString enough = QStringLiteral("Please Input Enought Info First!");
        const QString agree = QStringLiteral("Must Agree First!");
        QTest::newRow("sign in, no password") << 0 << "a@b.c"
                                              << ""
                                              << "" << true << enough;
        QTest::newRow("sign in, no e-mail") << 0 << ""
                                            << "pw"
                                            << "" << true << enough;
        QTest::newRow("sign up, no PIN") << 1 << "a@b.c"
                                         << "pw"
                                         << "" << true << enough;
        QTest::newRow("sign in, not agreed") << 0 << "a@b.c"
                                             << "pw"
                                             << "" << false << agree;
        QTest::newRow("sign up, not agreed") << 1 << "a@b.c"
                                             << "pw"
                                             << "123456" << false << agree;
        // Both the PIN and the agreement are missing here, and the message must be about the
        // missing input, not the agreement.
        QTest::newRow("reset ignores agreement") << 2 << "a@b.c"
                                                 << "pw"
                                                 << "" << false << enough;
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
        s.setAuthMode(AuthSheet::AuthMode(mode));
        s.setEmail(email);
        s.setPassword(password);
        s.setPin(pin);
        s.setAgreed(agreed);
        QCoro::waitFor(s.submitTask());
        QCOMPARE(s.sheetMessage(), message);
        // A refused check must leave the sheet usable, so the busy state may not outlast
        // submitTask().
        QVERIFY(!s.isBusy());
        QVERIFY(analytics.events().isEmpty()); // nothing submitted
    }

    void sheetTexts()
    {
        AuthSheet s(model());
        // No mode has been set yet: a new sheet on fresh inputs starts in sign-in mode, which
        // hides the PIN field.
        QCOMPARE(s.submitText(), QStringLiteral("📨 Email SIGN IN"));
        QCOMPARE(s.passwordLabel(), QStringLiteral("Password"));
        QVERIFY(!s.pinVisible());
        QCOMPARE(s.pinButtonText(), QStringLiteral("Send\nPin"));
        QCOMPARE(s.accentColorName(), QStringLiteral("#FF3A5160"));
        s.setAuthMode(AuthSheet::AuthMode::ResetPassword);
        QCOMPARE(s.passwordLabel(), QStringLiteral("New Password"));
        QVERIFY(!s.agreementVisible());
        QCOMPARE(s.title(), globals().packageInfo.appName + QStringLiteral(" RESET PASSWORD"));
        const AuthInputs in{AuthSheet::AuthMode::SignUp, QStringLiteral(" a@b.c "), QStringLiteral(" pw "),
                            QStringLiteral(" 123 ")};
        // The inputs are replaced after s was created and requestBody() still sees them: the sheet
        // reads the shared inputs, not a copy taken at construction. This also moves s from reset
        // to sign-up mode.
        authInputs() = in;
        // Each value is trimmed, so " 123 " goes out as "123". On sign-up the password is sent as
        // password1 and the PIN as token.
        QCOMPARE(s.requestBody(), (QJsonObject{{QStringLiteral("email"), QStringLiteral("a@b.c")},
                                               {QStringLiteral("password1"), QStringLiteral("pw")},
                                               {QStringLiteral("token"), QStringLiteral("123")}}));
    }

    // No answer at all: the sheet is not left busy and says why.
    void sheetTransportFailure()
    {
        AuthSheet s(model());
        // The input is complete, so submitTask() gets past its checks and the failure comes from
        // the request itself.
        authInputs() = AuthInputs{AuthSheet::AuthMode::SignIn, QStringLiteral("a@b.c"), QStringLiteral("pw"), {}};
        QCoro::waitFor(s.submitTask());
        QVERIFY(!s.isBusy());
        QVERIFY2(s.sheetMessage().startsWith(QStringLiteral("Fail connectionError")), qPrintable(s.sheetMessage()));
        QVERIFY(!s.isClosed());
    }

    void pinCountdown()
    {
        PinCountdown &countdown = PinCountdown::of(model());
        // One model has one countdown, so whoever asks for it through of() sees the same remaining
        // time.
        QCOMPARE(&PinCountdown::of(model()), &countdown);
        // Shortens a step to 20 ms, so the count from 3 ends after about 60 ms instead of seconds.
        countdown.setStepInterval(20);
        countdown.start(3);
        QCOMPARE(countdown.buttonText(), QStringLiteral("3 s"));
        QVERIFY(countdown.blocked());

        // A PIN press while the count runs sends nothing.
        AuthSheet s(model());
        // The spy is attached after start(3), so it sees the steps 3 to 2, 2 to 1 and 1 to 0 but
        // not the start. That is the minimum of three redraws checked below.
        QSignalSpy redraws(&s, &AuthSheet::changed);
        authInputs() = AuthInputs{AuthSheet::AuthMode::SignUp, QStringLiteral("a@b.c"), {}, {}};
        QCoro::waitFor(s.requestPinTask());
        QVERIFY(s.sheetMessage().isEmpty());

        QTRY_VERIFY(!countdown.running());
        QCOMPARE(model().sendPinCooldown(), 0);
        QCOMPARE(s.pinButtonText(), QStringLiteral("Send\nPin"));
        QVERIFY(redraws.size() >= 3);

        // A new start replaces a count that is still running.
        countdown.setStepInterval(1000);
        // With steps of a second no tick can come between the two starts and the check, so
        // remaining() is exactly 60. A first count left alive would show as 5 or as extra ticks.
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
        // A signed-out record keeps the last address under "_email"; the opened sheet is expected
        // to be filled in from it.
        model().setUserInfo(vip ? vipRecord(fx->clock)
                                : QJsonObject{{QStringLiteral("_email"), QStringLiteral("me@b.c")}});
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
            // The second task is awaited while the sheet is still open. The first ends only after
            // close(), so awaiting it before that call would block.
            QCoro::waitFor(std::move(second));
            shown().authSheet->close();
            QCoro::waitFor(std::move(first));
        } else {
            QCoro::waitFor(std::move(first));
            QCoro::waitFor(std::move(second));
        }
        QCOMPARE(shown().authSheetsOpened, opens ? 1 : 0);
        // A check that opens nothing must leave the flag as it was, so a request to sign in is not
        // lost while the tunnel is connecting.
        if (!opens)
            QCOMPARE(globals().isAuthShow, flag);
    }

    void loginlogoutSignedOut()
    {
        globals().isAuthShow = false;
        QSignalSpy notified(&model(), &DataModel::listenersNotified);
        // Without a token the action does not sign out: it raises the flag that authCheck() looks
        // at and notifies the listeners once. No logout event may be recorded.
        QCoro::waitFor(loginlogout(model()));
        QVERIFY(globals().isAuthShow);
        QCOMPARE(notified.size(), 1);
        QVERIFY(analytics.events().isEmpty());
    }
};

// Supplies main() for this program. The moc include after it is needed because the Q_OBJECT class
// is defined in a .cpp file.
QTEST_MAIN(AccountRulesTest)
#include "tst_account_rules.moc"

// Guessing limits of quarnix-service: wrong PINs, PIN mails and failed
// sign-ins, per address, with the service's clock moved instead of waiting.
#include "service_test.h"

using namespace qx::test;

namespace {
constexpr qint64 kQuarterHour = 15 * 60;
constexpr qint64 kHour = 60 * 60;
constexpr int kPinGuesses = 5;
constexpr int kPinMails = 5;
constexpr int kSignInFailures = 10;
const QString kPassword = QStringLiteral("secret-pass-9");
} // namespace

// QtTest runs init() before each test function and each data row, so each one starts from a reset
// service and may use a limit up from zero. The pattern is the same throughout: use up a limit,
// show that even a correct request is refused, move the service's clock to a minute short of the
// end, then over it.
class TestServiceThrottle : public ServiceTest {
    Q_OBJECT

    // Where a purpose's PINs are asked for and used, for `email`.
    struct PinFlow {
        QString askPath, usePath;
        QJsonObject useBody; // without "token"
        // Filled for deletion alone, which acts on a signed-in account; the other two purposes go
        // without a token.
        QString bearer;
        int okStatus = 200;
    };
    // Any purpose other than "signup" and "reset" falls through to deletion. That branch signs in
    // to get a token, so the account must exist before this is called.
    PinFlow flowFor(const QString &purpose, const QString &email)
    {
        if (purpose == QLatin1String("signup"))
            return {"/user/signuppre/", "/user/signup/", {{"email", email}, {"password1", "new-pass-12"}}, {}, 201};
        if (purpose == QLatin1String("reset"))
            return {"/user/passwordresetpre/",
                    "/user/passwordreset/",
                    {{"email", email}, {"new_password1", "new-pass-12"}},
                    {},
                    200};
        return {"/user/delaccountpre/", "/user/delaccount/", {{"email", email}}, accessTokenOf(email, kPassword), 200};
    }
    int askPin(const PinFlow &f, const QString &email)
    {
        return api().post(f.askPath, {{"email", email}}, f.bearer).status;
    }
    // The token goes into a copy of the body, so one flow can be used again for any number of
    // PINs.
    Answer usePin(const PinFlow &f, const QString &pin)
    {
        QJsonObject body = f.useBody;
        body.insert("token", pin);
        return api().post(f.usePath, body, f.bearer);
    }
    // Differs from `pin` whatever it is: "000000" gives "111111", anything else gives "000000".
    static QString wrongPin(const QString &pin) { return pin == QLatin1String("000000") ? "111111" : "000000"; }
    // A 429 in the service's plain {"detail", "code"} shape.
    static bool throttled(const Answer &a)
    {
        // The code must match exactly, while of the detail only the word "seconds" is required, so
        // the remaining wait may be any number.
        return a.status == 429 && !a.sealed && a.object["code"].toString() == QLatin1String("throttled")
               && a.object["detail"].toString().contains(QLatin1String("seconds"));
    }

private slots:
    void initTestCase() { startService(); }
    void init() { resetService(); }
    void cleanupTestCase() { stopService(); }

    void wrongPinsLockTheAddress_data()
    {
        QTest::addColumn<QString>("purpose");
        QTest::addColumn<QString>("email");
        QTest::newRow("sign-up") << "signup"
                                 << "new@example.org";
        QTest::newRow("reset") << "reset"
                               << "old@example.org";
        QTest::newRow("deletion") << "delete"
                                  << "old@example.org";
    }
    void wrongPinsLockTheAddress()
    {
        QFETCH(QString, purpose);
        QFETCH(QString, email);
        // Sign-up needs an address without an account. For the others the account has to be there
        // before flowFor(), which signs in for the deletion.
        if (purpose != QLatin1String("signup"))
            addAccount(email);
        const PinFlow flow = flowFor(purpose, email);

        // Wrong guesses add up across PINs: a fresh PIN buys no new tries.
        QCOMPARE(askPin(flow, email), 200);
        // Three wrong tries on the first PIN and two on the second make five. All five are still
        // answered with 400; the lock shows at the sixth.
        for (int i = 0; i < kPinGuesses - 2; ++i)
            QCOMPARE(usePin(flow, wrongPin(lastPin(email))).status, 400);
        QCOMPARE(askPin(flow, email), 200);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(usePin(flow, wrongPin(lastPin(email))).status, 400);
        // The PIN is right this time, so the refusal can come only from the lock.
        QVERIFY(throttled(usePin(flow, lastPin(email))));
        // Nor does it during the lockout.
        QCOMPARE(askPin(flow, email), 200);
        QVERIFY(throttled(usePin(flow, lastPin(email))));
        // At 840 of the 900 seconds the lock still holds.
        advanceClock(kQuarterHour - 60);
        QVERIFY(throttled(usePin(flow, lastPin(email))));

        advanceClock(60);
        // The full 900 seconds have passed, and the refused tries in between have not prolonged
        // the lock. This is the fourth PIN mail within the hour, still below the limit of five;
        // two more requests in this test would run into the mail limit instead.
        QCOMPARE(askPin(flow, email), 200);
        const Answer a = usePin(flow, lastPin(email));
        QVERIFY2(a.status == flow.okStatus, a.raw.constData());
    }

    void lockoutKeepsToItsAddressAndPurpose()
    {
        addAccount("old@example.org");
        const PinFlow reset = flowFor("reset", "old@example.org");
        QCOMPARE(askPin(reset, "old@example.org"), 200);
        for (int i = 0; i < kPinGuesses; ++i)
            QCOMPARE(usePin(reset, wrongPin(lastPin("old@example.org"))).status, 400);
        QVERIFY(throttled(usePin(reset, lastPin("old@example.org"))));

        // Same address, other purpose: the locked reset must not hold up the deletion. The account
        // is gone afterwards, so the last check, same purpose at another address, uses the demo
        // account.
        const PinFlow deletion = flowFor("delete", "old@example.org");
        QCOMPARE(askPin(deletion, "old@example.org"), 200);
        QCOMPARE(usePin(deletion, lastPin("old@example.org")).status, 200);
        const PinFlow demo = flowFor("reset", kDemoEmail);
        QCOMPARE(askPin(demo, kDemoEmail), 200);
        QCOMPARE(usePin(demo, lastPin(kDemoEmail)).status, 200);
    }

    void pinMailsAreLimited()
    {
        const QString email = QStringLiteral("new@example.org");
        const PinFlow signup = flowFor("signup", email);
        for (int i = 0; i < kPinMails; ++i)
            QCOMPARE(askPin(signup, email), 200);
        // Posted directly because askPin() returns the bare status and throttled() needs the whole
        // answer.
        QVERIFY(throttled(api().post(signup.askPath, {{"email", email}})));
        // Still five mails: the refused sixth request sent none.
        QCOMPARE(svc().control("GET", "/control/outbox").object()["mails"].toArray().size(), kPinMails);
        // Another address is not held up; the same one is after an hour.
        QCOMPARE(askPin(signup, QStringLiteral("other@example.org")), 200);
        advanceClock(kHour - 60);
        // Upper case must meet the same limit, or changing the spelling would give new mails. This
        // is at 3540 of 3600 seconds.
        QVERIFY(throttled(api().post(signup.askPath, {{"email", email.toUpper()}})));
        advanceClock(60);
        QCOMPARE(askPin(signup, email), 200);
        QCOMPARE(usePin(signup, lastPin(email)).status, 201);
    }

    void failedSignInsLockTheAddress_data()
    {
        QTest::addColumn<QString>("email");
        QTest::newRow("account") << kDemoEmail;
        // An unknown address is locked alike, so the lockout tells nothing.
        QTest::newRow("no account") << QStringLiteral("nobody@example.org");
    }
    // Ten failures are answered with 400 as usual; the eleventh try is refused although the demo
    // account's password is right. Another address signs in meanwhile, so the lock is tied to the
    // address and not to the client.
    void failedSignInsLockTheAddress()
    {
        QFETCH(QString, email);
        for (int i = 0; i < kSignInFailures; ++i)
            QCOMPARE(api().signIn(email, "wrong-pass-1").status, 400);
        QVERIFY(throttled(api().signIn(email, kDemoPassword)));
        QCOMPARE(api().signIn(QStringLiteral("free@quarnix.example"), kDemoPassword).status, 200);
        advanceClock(kQuarterHour - 60);
        QVERIFY(throttled(api().signIn(email, kDemoPassword)));
        advanceClock(60);
        // Once the lock ends, the unknown address is back to the ordinary 400 for bad credentials.
        QCOMPARE(api().signIn(email, kDemoPassword).status, email == kDemoEmail ? 200 : 400);
    }

    void signInFailuresCountWithinTheWindow()
    {
        // Failures spread wider than the window never lock, and a success
        // starts the count again.
        for (int i = 0; i < kSignInFailures - 1; ++i)
            QCOMPARE(api().signIn(kDemoEmail, "wrong-pass-1").status, 400);
        // One second past the window, so the nine failures before it no longer count. If they did,
        // the second try of the next loop would be the eleventh and get 429.
        advanceClock(kQuarterHour + 1);
        for (int i = 0; i < kSignInFailures - 1; ++i)
            QCOMPARE(api().signIn(kDemoEmail, "wrong-pass-1").status, 400);
        QCOMPARE(api().signIn(kDemoEmail, kDemoPassword).status, 200);
        // Nine more failures within the same window as the previous nine: they pass because the
        // sign-in between them cleared the count.
        for (int i = 0; i < kSignInFailures - 1; ++i)
            QCOMPARE(api().signIn(kDemoEmail, "wrong-pass-1").status, 400);
        QCOMPARE(api().signIn(kDemoEmail, kDemoPassword).status, 200);
    }
};

QTEST_GUILESS_MAIN(TestServiceThrottle)
#include "tst_service_throttle.moc"

// Sign-in with identity tokens: the service issues them through its control
// interface and takes them back at /user/fromgoogle/ and /user/fromapple/.
#include "service_test.h"

#include <QFileInfo>

using namespace qx::test;

class TestServiceIdentity : public ServiceTest {
    Q_OBJECT

    // A token of `source` for `email`; `extra` adds "expires_in" or "audience".
    QString identityToken(const QString &source, const QString &email, const QJsonObject &extra = {})
    {
        QJsonObject body = extra;
        body.insert("email", email);
        int status = 0;
        const QJsonObject o = svc().control("POST", "/control/identity/" + source, body, &status).object();
        if (status != 200)
            return {};
        return o["token"].toString();
    }
    Answer signInFrom(const QString &source, const QString &email, const QString &token)
    {
        return api().post("/user/from" + source + "/?email=" + email,
                          {{"token", token}, {"fullname", " "}, {"device_id", "dev-identity-1"}});
    }

private slots:
    void initTestCase() { startService(); }
    void init() { resetService(); }
    void cleanupTestCase() { stopService(); }

    // A good token answers like an e-mail sign-in: the known account, or a
    // new free one for an address the service has not seen.
    void signsInLikeEmail_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("known");
        QTest::newRow("google, known") << "google" << kDemoEmail << true;
        QTest::newRow("apple, known") << "apple" << kDemoEmail << true;
        QTest::newRow("google, new") << "google"
                                     << "new.g@example.org" << false;
        QTest::newRow("apple, new") << "apple"
                                    << "relay-42@privaterelay.example" << false;
    }
    void signsInLikeEmail()
    {
        QFETCH(QString, source);
        QFETCH(QString, email);
        QFETCH(bool, known);
        const QString token = identityToken(source, email);
        QVERIFY(!token.isEmpty());
        const Answer a = signInFrom(source, email, token);
        QCOMPARE(a.status, 200);
        QVERIFY(a.sealed);
        const Answer byEmail = api().signIn(kDemoEmail, kDemoPassword);
        QStringList keys = a.object.keys(), emailKeys = byEmail.object.keys();
        QCOMPARE(keys, emailKeys);
        QCOMPARE(a.object["email"].toString(), email);
        const QJsonObject record = svc().control("GET", "/control/accounts/" + email).object();
        QCOMPARE(a.object["vpnpassword"], record["vpnpassword"]);
        QCOMPARE(!record["purchased"].toArray().isEmpty(), known); // the demo account is VIP, a new one free
        // The tokens are the service's own and open the account.
        QCOMPARE(api().get("/user/?deviceid=dev-identity-1", a.object["access_token"].toString()).status, 200);
        // A new account has no password to sign in with.
        if (!known)
            QCOMPARE(api().signIn(email, "any-password-1").status, 400);
    }

    // A token opens an existing account only when its source verified the
    // address; anyone may hold a token for an address they merely typed in.
    // A new address still gets its account.
    void linksOnlyVerifiedAddresses_data()
    {
        QTest::addColumn<QJsonValue>("verified"); // null: the claim is left out
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("verified, password account") << QJsonValue(true) << true << true;
        QTest::newRow("verified as text, password account") << QJsonValue("true") << true << true;
        QTest::newRow("not verified, password account") << QJsonValue(false) << true << false;
        QTest::newRow("not verified as text, password account") << QJsonValue("false") << true << false;
        QTest::newRow("no claim, password account") << QJsonValue() << true << false;
        QTest::newRow("odd text, password account") << QJsonValue("yes") << true << false;
        QTest::newRow("not verified, new address") << QJsonValue(false) << false << true;
        QTest::newRow("no claim, new address") << QJsonValue() << false << true;
    }
    void linksOnlyVerifiedAddresses()
    {
        QFETCH(QJsonValue, verified);
        QFETCH(bool, existing);
        QFETCH(bool, signedIn);
        const QString email = existing ? kDemoEmail : QStringLiteral("new.v@example.org");
        const QString token = identityToken("google", email, {{"email_verified", verified}});
        QVERIFY(!token.isEmpty());
        const Answer a = signInFrom("google", email, token);
        if (signedIn) {
            QCOMPARE(a.status, 200);
            QVERIFY(a.sealed);
            QCOMPARE(a.object["email"].toString(), email);
            return;
        }
        // As a sign-up for a taken address: no tokens, the account as it was.
        QCOMPARE(a.status, 400);
        QVERIFY(!a.sealed);
        QCOMPARE(firstError(a.object, "email"), "A user with that email address already exists.");
        QVERIFY(!a.object.contains("access_token"));
        QCOMPARE(api().signIn(kDemoEmail, kDemoPassword).status, 200);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("tokenSource");
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<QString>("token"); // used as is when not empty
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("errorField"); // empty: the 401 shape
        const QString google = "/user/fromgoogle/?email=" + kDemoEmail;
        QTest::newRow("no token") << google << "" << QJsonObject{} << "" << 400 << "token";
        QTest::newRow("not a token") << google << "" << QJsonObject{} << "abc" << 400 << "token";
        QTest::newRow("expired") << google << "google" << QJsonObject{{"expires_in", -5}} << "" << 401 << "";
        QTest::newRow("foreign audience")
            << google << "google" << QJsonObject{{"audience", "someone-else"}} << "" << 401 << "";
        QTest::newRow("apple token at google") << google << "apple" << QJsonObject{} << "" << 401 << "";
        QTest::newRow("forged signature") << google << "google" << QJsonObject{{"forge", true}} << "" << 401 << "";
        QTest::newRow("other address") << "/user/fromgoogle/?email=other@example.org"
                                       << "google" << QJsonObject{} << "" << 400 << "non_field_errors";
        QTest::newRow("unknown source") << "/user/fromnowhere/?email=" + kDemoEmail << "google" << QJsonObject{} << ""
                                        << 404 << "";
    }
    void refusals()
    {
        QFETCH(QString, path);
        QFETCH(QString, tokenSource);
        QFETCH(QJsonObject, extra);
        QFETCH(QString, token);
        const bool forge = extra.take("forge").toBool();
        if (!tokenSource.isEmpty())
            token = identityToken(tokenSource, kDemoEmail, extra);
        if (forge) // the same claims under another key: the service's own access token key
            token = token.section('.', 0, 1) + '.' + accessTokenOf(kDemoEmail, kDemoPassword).section('.', 2, 2);
        QJsonObject body{{"fullname", ""}};
        if (!token.isEmpty())
            body.insert("token", token);
        const Answer a = api().post(path, body);
        QTEST(a.status, "status");
        QVERIFY(!a.sealed);
        QFETCH(int, status);
        QFETCH(QString, errorField);
        if (status == 401) {
            QCOMPARE(a.object["code"].toString(), "token_not_valid");
            QVERIFY(!a.object["detail"].toString().isEmpty());
        } else if (status == 400) {
            QVERIFY2(!firstError(a.object, errorField).isEmpty(), a.raw.constData());
        }
        // Nothing was signed in, and no account was made.
        int accountStatus = 0;
        svc().control("GET", "/control/accounts/other@example.org", {}, &accountStatus);
        QCOMPARE(accountStatus, 404);
    }

    // The service's clock decides expiry, like for its own tokens.
    void tokensExpireWithTheClock()
    {
        const QString token = identityToken("apple", kDemoEmail, {{"expires_in", 60}});
        QCOMPARE(signInFrom("apple", kDemoEmail, token).status, 200);
        advanceClock(61);
        QCOMPARE(signInFrom("apple", kDemoEmail, token).status, 401);
    }

    void issuingRefusals_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown source") << "yahoo" << QJsonObject{{"email", kDemoEmail}} << 404;
        QTest::newRow("no email") << "google" << QJsonObject{} << 400;
        QTest::newRow("lifetime too long")
            << "google" << QJsonObject{{"email", kDemoEmail}, {"expires_in", 1e9}} << 400;
        QTest::newRow("audience not text") << "apple" << QJsonObject{{"email", kDemoEmail}, {"audience", 3}} << 400;
        QTest::newRow("email_verified a number")
            << "google" << QJsonObject{{"email", kDemoEmail}, {"email_verified", 1}} << 400;
    }
    void issuingRefusals()
    {
        QFETCH(QString, source);
        QFETCH(QJsonObject, body);
        int status = 0;
        svc().control("POST", "/control/identity/" + source, body, &status);
        QTEST(status, "status");
    }

    // The identity key is the data directory's own, private, and not the
    // key of the access tokens.
    void identityKeyIsPrivate()
    {
        const QFileInfo key(svc().dataDir() + "/identity-key");
        QVERIFY(key.exists());
        QCOMPARE(key.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFileDevice::Permissions());
        QFile a(key.filePath()), b(svc().dataDir() + "/jwt-key");
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QVERIFY(a.readAll() != b.readAll());
    }
};

QTEST_GUILESS_MAIN(TestServiceIdentity)
#include "tst_service_identity.moc"

// The API paths of quarnix-service: each main answer and its refusals.
#include "service_test.h"

#include <QFile>
#include <QSet>
#include <QThread>

using namespace qx::test;

namespace {
// Envelopes of a sign-in that the service cannot open, by what is wrong.
QList<QPair<QString, QByteArray>> unopenableEnvelopes()
{
    // The sealed text is used in two spellings: as it travels in the envelope, and as the standard
    // base64 that rebuild() turns it into. flipped() calls rebuild() once to get at the bytes and
    // once more to get back, so the cases below hold only while rebuild() undoes itself.
    const qx::Envelope env = qx::Envelope::fromSettings();
    const QString good = env.seal({{"email", kDemoEmail}, {"password", kDemoPassword}})["encryptdata"].toString();
    // The sealed text with the top bit of one byte flipped (negative: from the end).
    const auto flipped = [&](qsizetype at) {
        QByteArray bytes = QByteArray::fromBase64(env.rebuild(good).toLatin1());
        if (at < 0)
            at += bytes.size();
        // XOR with 0x80 turns exactly one bit, so the byte always differs from before while the
        // length stays the same. On a padding byte of 1 to 16 it gives 129 to 144, which is too
        // large for a 16-byte block.
        bytes[at] = char(bytes[at] ^ 0x80);
        return env.rebuild(QString::fromLatin1(bytes.toBase64()));
    };
    // Offsets count decoded bytes, not base64 characters, and 16 bytes stand before the MAC. From
    // the end, with 16-byte blocks, the last block takes -16 to -1, which puts the end of the
    // block before it at -17.
    constexpr qsizetype kFirstMacByte = 16;
    // The last byte of the last-but-one cipher block: flipping it spoils the
    // padding byte of the last block.
    constexpr qsizetype kPaddingByte = -17;
    // Takes a QJsonValue rather than a string, so that the last case can put a number where the
    // sealed text belongs.
    const auto doc = [](const QJsonValue &v) {
        return QJsonDocument(QJsonObject{{"encryptdata", v}}).toJson(QJsonDocument::Compact);
    };
    // The cases fail at different depths: the first two are well formed but altered, the others
    // are wrong in shape. In the block case, 70 bytes make four blocks of 16 with 6 left over.
    // Both unopenableEnvelopesAnswerAlike() and sealedBodyRefusals() use this list, so a case
    // added here must also earn a 400 on the three paths tried there.
    return {{QStringLiteral("bad MAC"), doc(flipped(kFirstMacByte))},
            {QStringLiteral("bad padding"), doc(flipped(kPaddingByte))},
            {QStringLiteral("not base64"), doc(QString(100, QLatin1Char('*')))},
            {QStringLiteral("too short"), doc("abc")},
            {QStringLiteral("no whole blocks"), doc(env.rebuild(QString::fromLatin1(QByteArray(70, 'A').toBase64())))},
            {QStringLiteral("number"), doc(7)}};
}
} // namespace

// One service process serves the whole class, apart from tokensExpire(), which starts its own.
// Tests change accounts, passwords and reports freely and count on the reset in init() to put the
// demo account back.
class TestService : public ServiceTest {
    Q_OBJECT

private slots:
    void initTestCase() { startService(); }
    // Qt Test calls this before each test function and before each data row, so no row sees what
    // an earlier one left behind. Without it passwordReset() would leave the demo account with
    // another password and the later sign-ins would fail.
    void init() { resetService(); }
    void cleanupTestCase() { stopService(); }

    void signIn_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        // Left empty in the rows that expect 200, where signIn() does not read it.
        QTest::addColumn<QString>("errorField");
        QTest::newRow("good") << QJsonObject{{"email", kDemoEmail}, {"password", kDemoPassword}} << 200 << "";
        // The address must match whatever its letter case, while the password is sent unchanged.
        QTest::newRow("other case") << QJsonObject{{"email", "Demo@Quarnix.Example"}, {"password", kDemoPassword}}
                                    << 200 << "";
        // A wrong password and an unknown address are both reported under non_field_errors, so the
        // field does not tell a caller which addresses have accounts. A missing value is reported
        // under its own name instead.
        QTest::newRow("wrong password") << QJsonObject{{"email", kDemoEmail}, {"password", "nope-nope"}} << 400
                                        << "non_field_errors";
        QTest::newRow("unknown") << QJsonObject{{"email", "who@example.org"}, {"password", kDemoPassword}} << 400
                                 << "non_field_errors";
        QTest::newRow("no password") << QJsonObject{{"email", kDemoEmail}} << 400 << "password";
        QTest::newRow("no email") << QJsonObject{{"password", kDemoPassword}} << 400 << "email";
    }
    void signIn()
    {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, errorField);
        const Answer a = api().post(QStringLiteral("/user/signin/"), body);
        QCOMPARE(a.status, status);
        if (status == 200) {
            // A good answer must arrive sealed and its MAC must match, so this also covers the
            // service's own sealing and not just the opening of requests.
            QVERIFY(a.sealed);
            QVERIFY(!a.macMismatch);
            for (const char *key :
                 {"access_token", "refresh_token", "email", "vpnpassword", "username", "refercode", "last_login",
                  "purchased", "allow_groups", "connect_limit", "connect_summry_thismonth", "connect_summry_thisday"})
                QVERIFY2(a.object.contains(QLatin1String(key)), key);
            // The record carries vpnpassword, but the account password must not be sent back.
            QVERIFY(!a.object.contains("password"));
            // HS256 with an expiry.
            const QList<QByteArray> parts = a.object["access_token"].toString().toLatin1().split('.');
            // A signed token is header, payload and signature joined by dots.
            QCOMPARE(parts.size(), 3);
            // The payload uses the URL-safe base64 alphabet, hence the option; plain decoding
            // would go wrong on '-' and '_'. The signature is not verified here, as the test just
            // reads the claims.
            const QJsonObject claims =
                QJsonDocument::fromJson(QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding)).object();
            // exp counts seconds since the epoch. The margin of 3000 s asks for a token that still
            // has more than 50 minutes to run.
            QVERIFY(claims["exp"].toInteger() > QDateTime::currentSecsSinceEpoch() + 3000);
        } else {
            QVERIFY(!a.sealed); // refusals come plain
            QVERIFY2(!firstError(a.object, errorField).isEmpty(), a.raw.constData());
        }
    }

    void sealedBodyRefusals_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("status");
        const auto doc = [](const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); };
        // Each unopenable envelope becomes a row of its own, so a failure names the case.
        for (const auto &[name, raw] : unopenableEnvelopes())
            QTest::newRow(qPrintable(name)) << raw << 400;
        QTest::newRow("plain JSON") << doc({{"email", kDemoEmail}, {"password", kDemoPassword}}) << 400;
        // The text stops after the colon, so the JSON parser has to reject it before there is a
        // value to open.
        QTest::newRow("broken JSON") << QByteArray("{\"encryptdata\": ") << 400;
        QTest::newRow("array") << QByteArray("[1,2]") << 400;
        QTest::newRow("empty") << QByteArray() << 400;
        // These 71680 bytes are not JSON either, yet 413 is expected rather than 400: the size has
        // to be judged before the content.
        QTest::newRow("over the limit") << QByteArray(70 * 1024, 'x') << 413;
    }
    void sealedBodyRefusals()
    {
        QFETCH(QByteArray, raw);
        QFETCH(int, status);
        // Three endpoints with different fields, to show that the refusal comes from reading the
        // body and not from one handler.
        for (const QString &path :
             {QStringLiteral("/user/signin/"), QStringLiteral("/device/"), QStringLiteral("/token/refresh/")}) {
            // With nullopt for the JSON body, the last argument supplies the exact bytes to send,
            // which lets broken input through the client.
            const Answer a = api().call("POST", path, std::nullopt, {}, true, raw);
            QCOMPARE(a.status, status);
            QVERIFY(a.object.contains("non_field_errors") || a.object.contains("detail"));
        }
    }

    // Whatever is wrong with an envelope, the answer is the same, so that a
    // client cannot tell a bad MAC from bad padding and probe the cipher text.
    void unopenableEnvelopesAnswerAlike()
    {
        // A set keeps equal answers once, so its size is the number of different answers.
        QSet<QByteArray> answers;
        for (const auto &[name, raw] : unopenableEnvelopes()) {
            const Answer a = api().call("POST", QStringLiteral("/user/signin/"), std::nullopt, {}, true, raw);
            // Status and body are joined into one entry, so a difference in either one adds a
            // second entry and fails the test.
            answers.insert(QByteArray::number(a.status) + ' ' + a.raw);
        }
        QCOMPARE(answers.size(), 1);
    }

    // Follows one PIN through its life: mailed, kept through two refused attempts, spent by the
    // sign-up. The order matters, because the final checks need the account to exist.
    void signUpWithPin()
    {
        const QString email = QStringLiteral("new@example.org");
        Answer a = api().post("/user/signuppre/?email=" + email, {{"email", email}});
        QCOMPARE(a.status, 200);
        const QString pin = lastPin(email);
        QCOMPARE(pin.size(), 6);
        // The control port shows the outbox, with the newest mail last. The mail must also exist
        // as a file, not just as an entry in the listing.
        const QJsonObject mail = svc().control("GET", "/control/outbox").object()["mails"].toArray().last().toObject();
        QVERIFY(QFile::exists(mail["file"].toString()));

        // The PIN could happen to be 000000, and then the "wrong" one would be accepted. In that
        // case 111111 is sent instead.
        const QString wrong = pin == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
        a = api().post("/user/signup/?email=" + email,
                       {{"email", email}, {"password1", "new-pass-12"}, {"token", wrong}});
        QCOMPARE(a.status, 400);
        QCOMPARE(firstError(a.object, "token"), QStringLiteral("Wrong PIN."));
        // The PIN is right here and the password is too short, so the error must be filed under
        // password1. The refusal must not use up the PIN, since the next request sends it again
        // and expects 201.
        a = api().post("/user/signup/?email=" + email, {{"email", email}, {"password1", "short"}, {"token", pin}});
        QCOMPARE(a.status, 400);
        QVERIFY(a.object.contains("password1"));
        a = api().post("/user/signup/?email=" + email,
                       {{"email", email}, {"password1", "new-pass-12"}, {"token", pin}});
        QVERIFY2(a.status == 201, a.raw.constData());
        QCOMPARE(api().signIn(email, "new-pass-12").status, 200);

        // The address is taken now, and the PIN was used up.
        a = api().post("/user/signuppre/?email=" + email, {{"email", email}});
        QCOMPARE(a.status, 400);
        QVERIFY(a.object.contains("email"));
        a = api().post("/user/signup/?email=" + email,
                       {{"email", "other@example.org"}, {"password1", "new-pass-12"}, {"token", pin}});
        QCOMPARE(a.status, 400);
        a = api().post("/user/signuppre/?email=bad", {{"email", "not-an-address"}});
        QCOMPARE(firstError(a.object, "email"), QStringLiteral("Enter a valid email address."));
    }

    // A reset must do three things: refuse the old password, accept the new one and end sessions
    // opened before it.
    void passwordReset()
    {
        // Taken before the reset, as the old password opens no session afterwards. The last check
        // needs a token that was good until then.
        const QString oldAccess = accessTokenOf(kDemoEmail, kDemoPassword);
        // An address without an account is refused here, under the email field.
        Answer a = api().post("/user/passwordresetpre/", {{"email", "nobody@example.org"}});
        QCOMPARE(a.status, 400);
        QVERIFY(a.object.contains("email"));
        QCOMPARE(api().post("/user/passwordresetpre/?email=" + kDemoEmail, {{"email", kDemoEmail}}).status, 200);
        const QString pin = lastPin(kDemoEmail);
        a = api().post("/user/passwordreset/",
                       {{"email", kDemoEmail}, {"new_password1", "fresh-pass-2"}, {"token", pin}});
        QCOMPARE(a.status, 200);
        QCOMPARE(api().signIn(kDemoEmail, kDemoPassword).status, 400);
        QCOMPARE(api().signIn(kDemoEmail, "fresh-pass-2").status, 200);
        QCOMPARE(api().get("/user/?deviceid=d", oldAccess).status, 401); // old sessions end
    }

    // Checks the demo account against the fixed values that the reset gives it, so a change to
    // that data has to be made here too.
    void userRecord()
    {
        const QString access = accessTokenOf(kDemoEmail, kDemoPassword);
        const Answer a = api().get("/user/?deviceid=dev-1", access);
        QCOMPARE(a.status, 200);
        QVERIFY(a.sealed);
        const QJsonObject u = a.object;
        QCOMPARE(u["email"].toString(), kDemoEmail);
        QCOMPARE(u["deviceid"].toString(), QStringLiteral("dev-1"));
        // List comparison includes the order, so the groups must come in just this sequence.
        QStringList groups;
        for (const QJsonValue &g : u["allow_groups"].toArray())
            groups << g["allow_group"].toString();
        QCOMPARE(groups, (QStringList{"freegroup", "gold", "silver"}));
        // The stop time must carry a UTC offset written without a colon.
        QVERIFY(u["purchased"][0]["stoptime"].toString().endsWith("+0000"));
        const QJsonObject month = u["connect_summry_thismonth"].toObject();
        // Just the sum of both directions is fixed, at 67 GiB; how it is split between them is
        // left open.
        QCOMPARE(month["total_send"].toInteger() + month["total_receive"].toInteger(), 67 * kGiB);
        QCOMPARE(u["connect_limit"]["maxtraff_thismonth"].toInteger(), 200 * kGiB);
        QVERIFY(u["last_login"].isString());
        // A missing key would read as undefined, for which isNull() is false. This therefore asks
        // for the key to be present with a null value.
        QVERIFY(u["referer"].isNull());
        QCOMPARE(u["refercode"].toString().size(), 6);
    }

    void bearerRefusals_data()
    {
        QTest::addColumn<QString>("bearer");
        // Whether the 401 must carry a code besides its detail text. It does when a token was
        // given but is not valid, and does not when there was none.
        QTest::addColumn<bool>("tokenCode");
        QTest::newRow("none") << QString() << false;
        // The literal word null counts as no token at all, so it is answered like the empty bearer
        // and not like garbage.
        QTest::newRow("null") << QStringLiteral("null") << false;
        QTest::newRow("garbage") << QStringLiteral("abc.def.ghi") << true;
        // Nothing follows the last dot, so the token has three parts but an empty signature.
        QTest::newRow("unsigned") << QStringLiteral("eyJhbGciOiJub25lIn0.eyJ1c2VyX2lkIjoxfQ.") << true;
    }
    void bearerRefusals()
    {
        QFETCH(QString, bearer);
        QFETCH(bool, tokenCode);
        // Logging out needs a valid session as much as reading the record does.
        for (const QString &path : {QStringLiteral("/user/?deviceid=x"), QStringLiteral("/user/logout/")}) {
            const Answer a = api().get(path, bearer);
            QCOMPARE(a.status, 401);
            QVERIFY(!a.object["detail"].toString().isEmpty());
            QCOMPARE(a.object.contains("code"), tokenCode);
        }
        // The same bearer on a POST, so that the check is seen to cover requests with a body too.
        const Answer a = api().post("/user/refercode/", {{"refer_id", "000900"}}, bearer);
        QCOMPARE(a.status, 401);
    }

    void tokenRefresh()
    {
        const QJsonObject pair = api().signIn(kDemoEmail, kDemoPassword).object;
        Answer a = api().post("/token/refresh/", {{"refresh", pair["refresh_token"]}});
        QCOMPARE(a.status, 200);
        QVERIFY(a.sealed);
        // The key is access here, but access_token in the sign-in answer; the two are not
        // interchangeable.
        const QString access = a.object["access"].toString();
        QCOMPARE(api().get("/user/?deviceid=x", access).status, 200);

        // A genuine access token must not pass as a refresh token, or a short-lived token could
        // renew itself. The null case shows that a missing token gives 401 here and not the 400 of
        // a missing field.
        for (const QJsonValue &bad :
             {QJsonValue(pair["access_token"]), QJsonValue("x.y.z"), QJsonValue(QJsonValue::Null)}) {
            a = api().post("/token/refresh/", {{"refresh", bad}});
            QCOMPARE(a.status, 401);
            QCOMPARE(a.object["code"].toString(), QStringLiteral("token_not_valid"));
        }
    }

    void tokensExpire()
    {
        // Lifetimes are set when the process starts, so the shared service cannot be used and a
        // separate one runs for this test.
        ServiceProcess shortLived(true, {"--access-lifetime", "1", "--refresh-lifetime", "2"});
        QVERIFY2(shortLived.isReady(), qPrintable(shortLived.errorString()));
        ApiClient client(shortLived);
        const QJsonObject pair = client.signIn(kDemoEmail, kDemoPassword).object;
        // Three seconds lie beyond both lifetimes, 1 s for access and 2 s for refresh, so one wait
        // serves both checks.
        QThread::sleep(3);
        Answer a = client.get("/user/?deviceid=x", pair["access_token"].toString());
        QCOMPARE(a.status, 401);
        QCOMPARE(a.object["code"].toString(), QStringLiteral("token_not_valid"));
        a = client.post("/token/refresh/", {{"refresh", pair["refresh_token"]}});
        QCOMPARE(a.status, 401);
    }

    // Neither token has run out when it is tried again, so the two 401 answers come from the
    // session having ended, not from expiry.
    void logoutEndsTheSession()
    {
        const QJsonObject pair = api().signIn(kDemoEmail, kDemoPassword).object;
        const QString access = pair["access_token"].toString();
        const Answer a = api().get("/user/logout/", access);
        QCOMPARE(a.status, 200);
        QVERIFY(a.sealed);
        QCOMPARE(api().get("/user/?deviceid=x", access).status, 401);
        QCOMPARE(api().post("/token/refresh/", {{"refresh", pair["refresh_token"]}}).status, 401);
    }

    void deleteAccount()
    {
        addAccount("gone@example.org");
        // The password is the one addAccount() gives its accounts.
        const QString access = accessTokenOf("gone@example.org", "secret-pass-9");
        Answer a = api().post("/user/delaccountpre/?email=" + kDemoEmail, {{"email", kDemoEmail}}, access);
        QCOMPARE(a.status, 400);
        QVERIFY(a.object.contains("email"));
        QCOMPARE(api().post("/user/delaccountpre/", {{"email", "gone@example.org"}}, access).status, 200);
        const QString pin = lastPin("gone@example.org");
        // Picks a PIN that is sure to differ from the mailed one. The refusal leaves the real PIN
        // usable for the next request.
        a = api().post("/user/delaccount/",
                       {{"email", "gone@example.org"}, {"token", pin == "123456" ? "654321" : "123456"}}, access);
        QCOMPARE(a.status, 400);
        a = api().post("/user/delaccount/", {{"email", "gone@example.org"}, {"token", pin}}, access);
        QCOMPARE(a.status, 200);
        // Both ways in must close: signing in again, and the token issued before the deletion.
        QCOMPARE(api().signIn("gone@example.org", "secret-pass-9").status, 400);
        QCOMPARE(api().get("/user/?deviceid=x", access).status, 401);
    }

    // Account a enters the code of account b, and both monthly limits must grow by 2 GiB.
    void referralRewardsBothSides()
    {
        addAccount("a@example.org");
        addAccount("b@example.org");
        const QString a = accessTokenOf("a@example.org", "secret-pass-9");
        const QString b = accessTokenOf("b@example.org", "secret-pass-9");
        const QJsonObject before = api().get("/user/", b).object;
        const QString code = before["refercode"].toString();
        // Read from b, but used as the starting point for a as well, which works because both
        // accounts are new and begin with the same limit.
        const qint64 limit = before["connect_limit"]["maxtraff_thismonth"].toInteger();

        struct Case {
            QString id;
            const char *field;
        };
        // The first two are not of the right form: one has letters, the other eight digits where
        // codes have six characters. The third is a's own code, which is well formed, so the error
        // belongs to no single field.
        const Case refusals[] = {{"12ab56", "refer_id"},
                                 {"99999999", "refer_id"},
                                 {api().get("/user/", a).object["refercode"].toString(), "non_field_errors"}};
        // Three refusals in a row must not count as a's one use of a code, as the valid one is
        // still accepted after them.
        for (const Case &c : refusals) {
            const Answer r = api().post("/user/refercode/", {{"refer_id", c.id}}, a);
            QCOMPARE(r.status, 400);
            QVERIFY2(r.object.contains(QLatin1String(c.field)), r.raw.constData());
        }
        QCOMPARE(api().post("/user/refercode/", {{"refer_id", code}}, a).status, 200);
        const QJsonObject referee = api().get("/user/", a).object;
        QCOMPARE(referee["referer"].toString(), code);
        QCOMPARE(referee["connect_limit"]["maxtraff_thismonth"].toInteger(), limit + 2 * kGiB);
        const QJsonObject referer = api().get("/user/", b).object;
        QCOMPARE(referer["connect_limit"]["maxtraff_thismonth"].toInteger(), limit + 2 * kGiB);
        // A referral can be entered once; repeating the same code must be refused, or the limit
        // could be raised again and again.
        const Answer again = api().post("/user/refercode/", {{"refer_id", code}}, a);
        QCOMPARE(again.status, 400);
        QVERIFY(again.object.contains("non_field_errors"));
    }

    void deviceRegistration()
    {
        const QJsonObject device{
            {"deviceid", "machine-1"}, {"package", "com.zentari.quarnixvpn"}, {"version", "1.0.0"}};
        Answer a = api().post("/device/", device);
        QCOMPARE(a.status, 200);
        QVERIFY(a.sealed);
        QVERIFY(!a.object.contains("email")); // a device id alone opens no account
        QCOMPARE(a.object["deviceid"].toString(), QStringLiteral("machine-1"));

        // The same device with a valid bearer gets the account's record, including the VPN
        // password, in addition to being registered.
        a = api().post("/device/", device, accessTokenOf(kDemoEmail, kDemoPassword));
        QCOMPARE(a.status, 200);
        QCOMPARE(a.object["email"].toString(), kDemoEmail);
        QVERIFY(a.object.contains("vpnpassword"));

        a = api().post("/device/", {{"package", "x"}});
        QCOMPARE(a.status, 400);
        QVERIFY(a.object.contains("deviceid"));
        a = api().post("/device/", device, QStringLiteral("broken"));
        QCOMPARE(a.status, 200); // an unusable bearer only registers
        QVERIFY(!a.object.contains("email"));
    }

    // Sent without a bearer: the node list is open to clients that have not signed in.
    void nodeGroups()
    {
        const Answer a = api().get("/nodegroup/?deviceid=x");
        QCOMPARE(a.status, 200);
        QVERIFY(a.sealed);
        QStringList names;
        int nodes = 0;
        for (const QJsonValue &g : a.object["results"].toArray()) {
            names << g["name"].toString();
            for (const QJsonValue &n : g["nodes"].toArray()) {
                ++nodes;
                QVERIFY(n["nasname"].toString().startsWith("127.0.0."));
                // Each node repeats the name of the group that holds it, and the two must agree.
                QCOMPARE(n["group"].toString(), g["name"].toString());
                QCOMPARE(n["country"]["code"].toString().size(), 2);
                QVERIFY(!n["country"]["name"].toString().isEmpty());
                QVERIFY(!n["city"].toString().isEmpty());
                QVERIFY(n["port"].toInt() > 0);
                QVERIFY(!n["serverid"].toString().isEmpty());
            }
        }
        QCOMPARE(names, (QStringList{"freegroup", "gold", "silver"}));
        // The checks inside the loops pass trivially on empty lists, so a least number of nodes is
        // asked for as well.
        QVERIFY(nodes >= 6);
    }

    void geoIp()
    {
        const Answer a = api().get("/geoip2/");
        QCOMPARE(a.status, 200);
        QVERIFY(a.sealed);
        // The service sees the test client on the loopback address and must report that one.
        QCOMPARE(a.object["ip"].toString(), QStringLiteral("127.0.0.1"));
        for (const char *key : {"country", "subdivisions", "city", "countrycode"})
            QVERIFY2(!a.object[QLatin1String(key)].toString().isEmpty(), key);
    }

    void reportsAreRecorded()
    {
        const QStringList paths{"/logconn/start/127.0.0.11/?deviceid=x", "/logshare/quarnixvpn/1.0.0/?deviceid=x",
                                "/logerror/?deviceid=x&catch=boom"};
        for (const QString &p : paths) {
            const Answer a = api().get(p);
            QCOMPARE(a.status, 200);
            QVERIFY(!a.sealed);
        }
        // The body goes out unsealed, so that the listing can show it as the JSON it was.
        QCOMPARE(api().call("POST", "/logdelete/quarnixvpn/1.0.0/?deviceid=x", QJsonObject{{"a", 1}}, {}, false).status,
                 200);
        // An ordinary request that must not be listed as a report: the three GETs and the one POST
        // above make four, and this would make five.
        api().get("/geoip2/");
        const QJsonObject listing = svc().control("GET", "/control/reports").object();
        const QJsonArray reports = listing["requests"].toArray();
        QCOMPARE(reports.size(), 4);
        // Entries stand in order of arrival, oldest first, and keep the query string.
        QCOMPARE(reports[0]["path"].toString(), paths[0]);
        QCOMPARE(reports[3]["body"].toObject(), json(R"({"a":1})"));
        QCOMPARE(listing["stored"].toInt(), 4);
    }

    void pathsAndMethods_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown") << QByteArray("GET") << QStringLiteral("/nothing/") << 404;
        // The placeholder is filled with the service's host and port in pathsAndMethods(), giving
        // a full address that lacks the /api prefix.
        QTest::newRow("outside /api") << QByteArray("GET") << QStringLiteral("https://%1/user/") << 404;
        // A known path with the wrong method gives 405, as opposed to the 404 of an unknown path.
        QTest::newRow("GET on a POST path") << QByteArray("GET") << QStringLiteral("/user/signin/") << 405;
        QTest::newRow("DELETE user") << QByteArray("DELETE") << QStringLiteral("/user/") << 405;
        QTest::newRow("google") << QByteArray("POST") << QStringLiteral("/user/fromgoogle/?email=a@b.example") << 400;
        QTest::newRow("apple") << QByteArray("POST") << QStringLiteral("/user/fromapple/?email=a@b.example") << 400;
    }
    void pathsAndMethods()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        // Rows without a placeholder are passed on unchanged, because arg() warns when there is
        // nothing to replace.
        const QString full = path.contains("%1") ? path.arg(svc().apiHost()) : path;
        const Answer a = api().call(
            method, full, method == "POST" ? std::optional<QJsonObject>(QJsonObject{{"token", "t"}}) : std::nullopt);
        QCOMPARE(a.status, status);
        // Even the 404 and 405 answers must hold a JSON object, so a client can parse refusals and
        // results the same way.
        QVERIFY(!a.object.isEmpty());
    }
};

// Runs the class under a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestService)
#include "tst_service.moc"

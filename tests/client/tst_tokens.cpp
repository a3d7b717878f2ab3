// The access token: the expiry reader and every row of the token states,
// with the refresh exchanged against the substitute service.
#include "client_fixture.h"
#include "log_capture.h"

#include "model/jwt.h"

#include <QtTest>

using namespace qx;
using namespace qx::test;

namespace {
// None leaves access_token out of the pair altogether, Fresh expires an hour from now, and Expired
// ran out 90 minutes ago.
enum class Access { None, Fresh, Expired };
// Refused and Expired fail in different places: a Refused token still has an hour to run, so only
// the service can turn it down, while an Expired one is 60 seconds past its own expiry and is
// dropped without a request.
enum class Refresh { None, Issued, Refused, Expired };
// OldAccess and Untouched are checked alike, as the pair being unchanged. They differ in the
// story: OldAccess follows an exchange that brought nothing, Untouched means none was tried.
enum class Stored { NewAccess, OldAccess, Emptied, Untouched };
} // namespace
// Lets the enums travel as QVariant through addColumn and QFETCH. The macro specialises a global
// template, so it has to stay outside the namespace above.
Q_DECLARE_METATYPE(Access)
Q_DECLARE_METATYPE(Refresh)
Q_DECLARE_METATYPE(Stored)

class TstTokens : public QObject {
    Q_OBJECT
    std::unique_ptr<ServiceProcess> m_service;

private Q_SLOTS:
    // One service process serves every test. If this check fails, QtTest runs none of the test
    // functions.
    void initTestCase()
    {
        m_service = std::make_unique<ServiceProcess>();
        QVERIFY2(m_service->isReady(), qPrintable(m_service->errorString()));
    }
    void cleanupTestCase() { m_service.reset(); }

    void expiryReader_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<qint64>("expiry"); // -1: none
        const qint64 exp = 1714552200;
        QTest::newRow("exp") << craftJwt({{"exp", exp}}) << exp;
        QTest::newRow("exp among others") << craftJwt({{"user_id", 7}, {"exp", exp}, {"jti", "x"}}) << exp;
        QTest::newRow("no exp") << craftJwt({{"user_id", 7}}) << qint64(-1);
        // The fraction is cut off, not rounded: .75 would otherwise give 1714552201.
        QTest::newRow("exp with a fraction") << craftJwt({{"exp", 1714552200.75}}) << exp;
        // A value too large for a date is clamped to the last second of year 9999 UTC instead of
        // being read as no expiry.
        QTest::newRow("exp past year 9999") << craftJwt({{"exp", 1e300}}) << qint64(253402300799);
        QTest::newRow("exp not a number") << craftJwt({{"exp", "soon"}}) << qint64(-1);
        QTest::newRow("two parts") << "abc.def" << qint64(-1);
        QTest::newRow("payload not Base64") << "a.!!!.c" << qint64(-1);
        QTest::newRow("payload not JSON") << "a.bm90IGpzb24.c" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
        // Payloads whose length needs one and two padding characters.
        QTest::newRow("padding 1") << craftJwt({{"exp", exp}, {"a", "xy"}}) << exp;
        QTest::newRow("padding 2") << craftJwt({{"exp", exp}, {"a", "xyz"}}) << exp;
    }
    void expiryReader()
    {
        QFETCH(QString, token);
        QFETCH(qint64, expiry);
        const auto read = jwtExpiry(token);
        // -1 in the expiry column stands for an empty optional, so this table cannot expect a time
        // before 1970.
        QCOMPARE(read.has_value(), expiry >= 0);
        if (read)
            QCOMPARE(read->toSecsSinceEpoch(), expiry);
    }

    void expiredAndHours()
    {
        // Taken once, so that the tokens and the checks share the same instant.
        const QDateTime now = QDateTime::currentDateTime();
        const QString ninetyAgo = craftJwt({{"exp", now.addSecs(-90 * 60).toSecsSinceEpoch()}});
        QVERIFY(jwtExpired(ninetyAgo, now));
        // 90 minutes are 1.5 hours, of which 1 is whole. The earlier time goes first.
        QCOMPARE(wholeHoursBetween(*jwtExpiry(ninetyAgo), now), 1);
        // -1.5 hours gives -1; rounding down would give -2.
        QCOMPARE(wholeHoursBetween(now, now.addSecs(-90 * 60)), -1); // toward zero
        // A token without an expiry does not count as expired.
        QVERIFY(!jwtExpired(craftJwt({{"user_id", 1}}), now));
        const QString atNow = craftJwt({{"exp", now.toSecsSinceEpoch()}});
        // exp holds whole seconds but now has milliseconds, so both checks use now cut to the
        // second. At exp itself the token still holds; one second later it has expired.
        QVERIFY(!jwtExpired(atNow, QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch())));
        QVERIFY(jwtExpired(atNow, QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch() + 1)));
        // Numbers beyond any time stay on their side of now.
        QVERIFY(!jwtExpired(craftJwt({{"exp", 1e300}}), now));
        QVERIFY(jwtExpired(craftJwt({{"exp", -1e300}}), now));
    }

    void tokenStates_data()
    {
        QTest::addColumn<Access>("access");
        QTest::addColumn<Refresh>("refresh");
        QTest::addColumn<int>("faultStatus"); // on /token/, 0 for none
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("exchanges");
        QTest::addColumn<Stored>("stored");
        QTest::addColumn<bool>("signedOut"); // user record reduced to _email

        // Without an access token the check answers false at once, even though a usable refresh
        // token is there.
        QTest::newRow("no access token") << Access::None << Refresh::Issued << 0 << false << 0 << Stored::Untouched
                                         << false;
        QTest::newRow("fresh access token")
            << Access::Fresh << Refresh::Issued << 0 << true << 0 << Stored::Untouched << false;
        QTest::newRow("expired, refresh accepted")
            << Access::Expired << Refresh::Issued << 0 << true << 1 << Stored::NewAccess << false;
        // A server error is no verdict on the refresh token: the check still passes, with the
        // expired access token kept and no second attempt.
        QTest::newRow("expired, refresh answered 500")
            << Access::Expired << Refresh::Issued << 500 << true << 1 << Stored::OldAccess << false;
        QTest::newRow("expired, refresh answered 403")
            << Access::Expired << Refresh::Issued << 403 << true << 1 << Stored::OldAccess << false;
        // Only a 401 empties the pair and is retried, hence two exchanges. The user record
        // survives, unlike in the two rows below, where no request is made.
        QTest::newRow("expired, refresh refused 401")
            << Access::Expired << Refresh::Refused << 0 << false << 2 << Stored::Emptied << false;
        QTest::newRow("expired, refresh expired")
            << Access::Expired << Refresh::Expired << 0 << false << 0 << Stored::Emptied << true;
        QTest::newRow("expired, no refresh")
            << Access::Expired << Refresh::None << 0 << false << 0 << Stored::Emptied << true;
    }
    void tokenStates()
    {
        QFETCH(Access, access);
        QFETCH(Refresh, refresh);
        QFETCH(int, faultStatus);
        QFETCH(bool, result);
        QFETCH(int, exchanges);
        QFETCH(Stored, stored);
        QFETCH(bool, signedOut);

        ClientFixture fx(*m_service);
        // Gives each row its own account. "expired, no refresh" becomes tokens-expired-no-refresh
        // before the @.
        const QString email = QStringLiteral("tokens-%1@quarnix.example")
                                  .arg(QTest::currentDataTag())
                                  .replace(QLatin1Char(' '), QLatin1Char('-'))
                                  .remove(QLatin1Char(','));
        const QJsonObject issued = fx.signIn(email);
        QJsonObject pair;
        if (access == Access::Fresh)
            pair.insert("access_token", jwtExpiringIn(3600));
        else if (access == Access::Expired)
            pair.insert("access_token", jwtExpiringIn(-90 * 60));
        if (refresh == Refresh::Issued)
            pair.insert("refresh_token", issued.value("refresh_token"));
        else if (refresh == Refresh::Refused)
            pair.insert("refresh_token", jwtExpiringIn(3600)); // not signed by the service
        else if (refresh == Refresh::Expired)
            pair.insert("refresh_token", jwtExpiringIn(-60));
        // Replaces the pair under test only after sign-in, which had to come first to supply a
        // refresh token the service accepts.
        fx.model->setUserJWT(pair);
        const QJsonObject userBefore = fx.model->userInfo();
        if (faultStatus)
            fx.fault({{"path", "/token/"}, {"status", faultStatus}});
        // Clears the service's request log so that sign-in traffic is not counted below. It must
        // stay between signIn and ensureAuth.
        fx.service.control("DELETE", QStringLiteral("/control/requests"));

        QCOMPARE(await(fx.model->ensureAuth()), result);

        const QJsonArray sent = fx.requests(QStringLiteral("/token/refresh/"));
        QCOMPARE(sent.size(), exchanges);
        QCOMPARE(fx.requests().size(), exchanges); // nothing else went out
        const QJsonObject after = fx.model->userJWT();
        switch (stored) {
        case Stored::NewAccess: {
            const QString now = after.value("access_token").toString();
            // A different token is not enough; it must also be unexpired. The refresh token stays,
            // since the exchange renews only the access token.
            QVERIFY(now != pair.value("access_token").toString());
            QVERIFY(!jwtExpired(now, QDateTime::currentDateTime()));
            QCOMPARE(after.value("refresh_token"), pair.value("refresh_token"));
            break;
        }
        case Stored::OldAccess:
        case Stored::Untouched: QCOMPARE(after, pair); break;
        case Stored::Emptied: QCOMPARE(after, QJsonObject()); break;
        }
        if (exchanges == 2) {
            // The retry a second later goes out with the emptied pair.
            QCOMPARE(sent.at(1).toObject().value("body").toObject(), QJsonObject({{"refresh", QJsonValue::Null}}));
            QCOMPARE(sent.at(0).toObject().value("body").toObject().value("refresh"), pair.value("refresh_token"));
        }
        if (signedOut)
            QCOMPARE(fx.model->userInfo(), QJsonObject({{"_email", email}}));
        else
            QCOMPARE(fx.model->userInfo(), userBefore);
    }

    // A refresh the service cannot be reached for fails the check itself.
    void refreshTransportFailurePassesOn()
    {
        ClientFixture fx(*m_service);
        // The refresh token must be unexpired, or the check would end locally and not reach the
        // network.
        const QJsonObject pair{{"access_token", jwtExpiringIn(-60)}, {"refresh_token", jwtExpiringIn(3600)}};
        fx.model->setUserJWT(pair);
        fx.pointAt(QStringLiteral("127.0.0.1:%1").arg(closedPort()));
        // Contrast with the 500 row: an error answer lets the check pass, but no answer at all
        // throws. The pair is kept either way.
        QVERIFY_THROWS_EXCEPTION(HttpFailure, await(fx.model->ensureAuth()));
        QCOMPARE(fx.model->userJWT(), pair);
        // A request whose token check failed is not sent and fails with it.
        QVERIFY_THROWS_EXCEPTION(HttpFailure, await(fx.model->getDio().get(QStringLiteral("/geoip2/"))));
    }

    // An answer without a new token keeps the one we have.
    void refreshAnswerWithoutToken()
    {
        ClientFixture fx(*m_service);
        const QJsonObject pair{{"access_token", jwtExpiringIn(-60)}, {"refresh_token", jwtExpiringIn(3600)}};
        fx.model->setUserJWT(pair);
        fx.fault({{"path", "/token/"}, {"plain_body", "maintenance"}});
        // Called directly, without ensureAuth's look at the expiry. True here does not mean that a
        // new token was stored.
        QVERIFY(await(fx.model->update_accessToken()));
        QCOMPARE(fx.model->userJWT(), pair);
    }
};

// The tests need an event loop for await but no GUI. The moc include below is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstTokens)
#include "tst_tokens.moc"

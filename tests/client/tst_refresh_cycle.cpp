// The refresh cycle against the substitute service: the user record with its
// time rule and sign-outs, the IP information, the disconnect when the quota
// runs out, the whole cycle with the service down, and the local sign-out.
#include "client_fixture.h"
#include "fake_vpn_platform.h"
#include "log_capture.h"

#include "model/iso_time.h"

#include <QSignalSpy>
#include <QtTest>

using namespace qx;
using namespace qx::test;

namespace {
// The quota rows are measured against this limit. It is qint64 because multiples such as 2 * kGiB
// (2147483648) no longer fit a 32-bit int.
constexpr qint64 kGiB = 1073741824;
} // namespace

// Drives the data model's update calls against a substitute service process and checks what they
// leave behind. One process serves the whole run, while each test builds its own ClientFixture,
// signs in or sets the stored records by hand, arranges faults or traffic through the service's
// control paths, and awaits an update. The results are read back from three places: the model's
// stored objects, the requests the service recorded and the captured log lines. The fake VPN
// plugin outlives the fixtures, so its disconnect count has to be reset before a test relies on
// it.
class TstRefreshCycle : public QObject {
    Q_OBJECT
    std::unique_ptr<ServiceProcess> m_service;
    FakeVpnPlatform m_fakeVpn;
    FakeVpnPlatform *m_vpn = &m_fakeVpn;

    static QString mailFor(const char *what)
    {
        return QStringLiteral("cycle-%1-%2@quarnix.example")
            .arg(QLatin1String(what))
            .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    }

    // A fresh count of the fake plugin's disconnects; tests that call this
    // hand the fake to their fixture, the others have no plugin at all.
    void ensureVpn() { m_vpn->disconnectCalls = 0; }

private Q_SLOTS:
    void initTestCase()
    {
        // If the service does not come up, the failed check here makes Qt Test skip the test
        // functions, which would otherwise dereference a process that is not ready.
        m_service = std::make_unique<ServiceProcess>();
        QVERIFY2(m_service->isReady(), qPrintable(m_service->errorString()));
    }
    void cleanupTestCase() { m_service.reset(); }

    // The stored record is fetched again once it is 30 minutes old or more, when its stamp lies in
    // the future, or when the caller forces it.
    void userInfoTimeRule_data()
    {
        QTest::addColumn<bool>("force");
        QTest::addColumn<qint64>("minutesAgo");
        QTest::addColumn<bool>("fetches");
        QTest::newRow("29 minutes") << false << qint64(29) << false;
        QTest::newRow("just fetched") << false << qint64(0) << false;
        QTest::newRow("30 minutes") << false << qint64(30) << true;
        QTest::newRow("a day") << false << qint64(24 * 60) << true;
        // A negative age puts the stamp ten minutes ahead of the clock. Such a stamp counts as
        // stale; read as fresh, it would hold back fetches until the clock caught up with it.
        QTest::newRow("future") << false << qint64(-10) << true;
        QTest::newRow("forced") << true << qint64(0) << true;
    }
    void userInfoTimeRule()
    {
        QFETCH(bool, force);
        QFETCH(qint64, minutesAgo);
        QFETCH(bool, fetches);
        ClientFixture fx(*m_service);
        fx.signIn(mailFor("time"));
        QJsonObject record = fx.model->userInfo();
        // Ages the record by moving its stamp rather than the clock: 29 minutes become
        // addSecs(-1740), and -10 becomes addSecs(600).
        record.insert("updateTime", toIsoLocal(seams::now().addSecs(-minutesAgo * 60)));
        fx.model->setUserInfo(record);
        // Clears what the sign-in left in the service's request list, so that the count below
        // covers update_userInfo() alone.
        fx.service.control("DELETE", QStringLiteral("/control/requests"));

        await(fx.model->update_userInfo(force));
        // The request count is what decides the "forced" row: its stamp is already current before
        // the call, so the stamp check further down would pass without a fetch too.
        QCOMPARE(fx.requests(QStringLiteral("/user/")).size(), fetches ? 1 : 0);
        const auto stamp = parseIso(fx.model->userInfo().value("updateTime").toString());
        QVERIFY(stamp);
        // A fetch writes a new stamp, and five seconds allow for the time the call takes. Without
        // a fetch the whole record has to be unchanged, stamp included.
        if (fetches)
            QVERIFY(qAbs(stamp->secsTo(seams::now())) < 5);
        else
            QCOMPARE(fx.model->userInfo(), record);
    }

    void userInfoStored()
    {
        ClientFixture fx(*m_service);
        const QString email = QStringLiteral("cycle-stored@quarnix.example");
        fx.signIn(email);
        // The id holds a slash, a blank, an ampersand and an equals sign. Left unencoded, "&x=y"
        // would arrive as a second query parameter instead of as part of the device id.
        fx.model->setDeviceInfo({{"deviceid", "dev/1 &x=y"}});
        await(fx.model->update_userInfo());
        const QJsonObject record = fx.model->userInfo();
        QCOMPARE(record.value("email").toString(), email);
        QVERIFY(record.contains("updateTime"));
        // The id was set after the sign-in, so a path that carries it can come only from the
        // update just awaited.
        QCOMPARE(fx.requests(QStringLiteral("/user/")).last().toObject().value("path").toString(),
                 QStringLiteral("/user/?deviceid=dev%2F1%20%26x%3Dy"));
    }

    // 401 and 426 end the session on the client, while 403 and 500 are treated as passing trouble
    // that leaves tokens and record alone.
    void userInfoRefusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("signsOut");
        QTest::newRow("401") << 401 << true;
        QTest::newRow("426") << 426 << true;
        QTest::newRow("403") << 403 << false;
        QTest::newRow("500") << 500 << false;
    }
    void userInfoRefusals()
    {
        QFETCH(int, status);
        QFETCH(bool, signsOut);
        ClientFixture fx(*m_service);
        const QString email = mailFor("refusal");
        fx.signIn(email);
        const QJsonObject record = fx.model->userInfo();
        const QJsonObject pair = fx.model->userJWT();
        fx.fault({{"path", "/user/"}, {"status", status}});
        // The capture starts after the sign-in and the fault are in place, so the single expected
        // line belongs to the update. The line is logged for all four statuses, whether or not
        // they sign out.
        LogCapture log;
        await(fx.model->update_userInfo());
        QCOMPARE(
            log.count({QStringLiteral("ERROR [update_userInfo failed, ") + QString::number(status) + QLatin1Char(']')}),
            1);
        // A sign-out forced by the service leaves the same state as do_logout(): no tokens, and a
        // record cut down to the address under "_email".
        if (signsOut) {
            QCOMPARE(fx.model->userJWT(), QJsonObject());
            QCOMPARE(fx.model->userInfo(), QJsonObject({{"_email", email}}));
            QCOMPARE(fx.model->_serviceType(), QStringLiteral("NotLogin"));
        } else {
            QCOMPARE(fx.model->userJWT(), pair);
            QCOMPARE(fx.model->userInfo(), record);
        }
    }

    // A 2xx object that is not a user record, such as {"detail": "OK"},
    // leaves the stored record as it is.
    void strayAnswersKeepTheUserRecord_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("200 with a detail") << 200;
        QTest::newRow("202 with a detail") << 202;
    }
    void strayAnswersKeepTheUserRecord()
    {
        QFETCH(int, status);
        ClientFixture fx(*m_service);
        fx.signIn(mailFor("stray"));
        const QJsonObject record = fx.model->userInfo();
        // The fault is limited to one answer because the second update below has to reach the
        // account's real record.
        fx.fault({{"path", "/user/"}, {"status", status}, {"times", 1}});
        LogCapture log;
        // Forced, so that the time rule cannot skip the request and let the test pass without the
        // stray answer ever arriving.
        await(fx.model->update_userInfo(true));
        QCOMPARE(fx.model->userInfo(), record);
        QCOMPARE(log.count(QStringLiteral("WARNING [update_userInfo answer is not a user record")), 1);
        // The next real answer is stored again.
        await(fx.model->update_userInfo(true));
        QVERIFY(fx.model->userInfo().value("updateTime").isString());
        QCOMPARE(fx.model->userInfo().value("email"), record.value("email"));
    }

    // A record that names no e-mail address (an account bound to a device
    // has none) is stored like any other, and the account is judged on it.
    void recordWithoutEmailStored()
    {
        ClientFixture fx(*m_service);
        fx.signIn(mailFor("no-email"));
        // The default QJsonValue() is null, so this is a purchase with a null stop time, in the
        // group "vip". That combination is what _serviceType() turns into "Infinity VIP" at the
        // end of the test.
        const QJsonObject record{{"id", 4242},
                                 {"username", "device-4242"},
                                 {"purchased", QJsonArray{QJsonObject{{"stoptime", QJsonValue()}}}},
                                 {"allow_groups", QJsonArray{QJsonObject{{"allow_group", "vip"}}}}};
        fx.fault({{"path", "/user/"}, {"json_body", record}, {"times", 1}});
        LogCapture log;
        await(fx.model->update_userInfo(true));
        // Guards against a record check that looks for an e-mail address: it would log this
        // warning and drop the answer.
        QCOMPARE(log.count(QStringLiteral("WARNING [update_userInfo answer is not a user record")), 0);
        QVERIFY(!fx.model->userInfo().contains("email"));
        QCOMPARE(fx.model->userInfo().value("username").toString(), QStringLiteral("device-4242"));
        QVERIFY(fx.model->userInfo().value("updateTime").isString());
        QCOMPARE(fx.model->_serviceType(), QStringLiteral("Infinity VIP"));
    }

    // Answers that carry no record never replace the stored one.
    void malformedAnswersKeepRecords_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<QString>("logged");
        QTest::newRow("plain text") << QJsonObject{{"plain_body", "<html>busy</html>"}}
                                    << "WARNING [update_userInfo answer is not a user record";
        QTest::newRow("tampered MAC") << QJsonObject{{"tamper_mac", true}} << "ERROR be careful, [";
        QTest::newRow("JSON array") << QJsonObject{{"plain_body", "[1,2]"}}
                                    << "WARNING [update_userInfo answer is not a user record";
    }
    void malformedAnswersKeepRecords()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(QString, logged);
        ClientFixture fx(*m_service);
        fx.signIn(mailFor("malformed"));
        const QJsonObject record = fx.model->userInfo();
        const QJsonObject ip{{"ip", "198.51.100.1"}, {"countrycode", "NL"}};
        fx.model->setIPInfo(ip);
        // The row's fault is copied for each of the two paths, so both updates meet the same kind
        // of broken answer and both stored objects are put to the test.
        QJsonObject userFault = fault;
        userFault.insert("path", "/user/");
        fx.fault(userFault);
        QJsonObject ipFault = fault;
        ipFault.insert("path", "/geoip2/");
        fx.fault(ipFault);
        LogCapture log;
        await(fx.model->update_userInfo());
        await(fx.model->update_IPInfo());
        QCOMPARE(fx.model->userInfo(), record);
        QCOMPARE(fx.model->IPInfo(), ip);
        // At least one line, not exactly one, since both updates run into the fault and either may
        // log it. On failure all captured events are printed.
        QVERIFY2(log.count(logged) >= 1, qPrintable(log.events().join(QLatin1Char('\n'))));
    }

    void ipInfoStored()
    {
        ClientFixture fx(*m_service);
        await(fx.model->update_IPInfo());
        const QJsonObject ip = fx.model->IPInfo();
        QVERIFY(ip.contains("ip"));
        QVERIFY(ip.contains("countrycode"));
        // The second call follows the first at once and still asks the service, as the 503 line
        // shows, so the 30-minute rule of the user record does not apply to the IP information.
        // The earlier answer has to survive the refusal.
        fx.fault({{"path", "/geoip2/"}, {"status", 503}});
        LogCapture log;
        await(fx.model->update_IPInfo());
        QCOMPARE(fx.model->IPInfo(), ip);
        QCOMPARE(log.count(QStringLiteral("ERROR [update_IPInfo failed, 503]")), 1);
    }

    // Without a plugin the disconnect is logged, not fatal.
    void quotaDisconnectWithoutPlugin()
    {
        ClientFixture fx(*m_service);
        const QString email = QStringLiteral("cycle-noplugin@quarnix.example");
        fx.signIn(email);
        // Uses twice the monthly limit. The daily limit of 0 with 0 bytes used does not count as
        // reached, as the "below limit" row of quotaDisconnect shows.
        fx.service.control("POST", QStringLiteral("/control/accounts/%1/traffic").arg(email),
                           {{"month_bytes", 2 * kGiB}, {"day_bytes", 0}, {"month_limit", kGiB}, {"day_limit", 0}});
        fx.model->setZephyxVpnState(zephyx::ZephyxVpnState::connected);
        LogCapture log;
        await(fx.model->update_userInfo());
        // Polls while running the event loop, because the disconnect may be carried out after
        // update_userInfo() has already completed.
        QTRY_COMPARE(log.count(QStringLiteral("disconnect failed")), 1);
    }

    // Usage equal to the limit counts as used up: 1073741824 bytes disconnect, 1073741823 do not.
    // Nothing is disconnected when the tunnel is not up.
    void quotaDisconnect_data()
    {
        QTest::addColumn<qint64>("monthBytes");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("serviceDown");
        QTest::addColumn<int>("disconnects");
        QTest::newRow("limit reached while connected") << kGiB << true << false << 1;
        QTest::newRow("below limit") << kGiB - 1 << true << false << 0;
        QTest::newRow("limit reached, not connected") << kGiB << false << false << 0;
        QTest::newRow("stored record, fetch failed") << kGiB << true << true << 1;
    }
    void quotaDisconnect()
    {
        QFETCH(qint64, monthBytes);
        QFETCH(bool, connected);
        QFETCH(bool, serviceDown);
        QFETCH(int, disconnects);
        ensureVpn();
        ClientFixture fx(*m_service, m_vpn);
        const QString email = mailFor("quota");
        fx.signIn(email);
        fx.service.control("POST", QStringLiteral("/control/accounts/%1/traffic").arg(email),
                           {{"month_bytes", monthBytes}, {"day_bytes", 0}, {"month_limit", kGiB}, {"day_limit", 0}});
        if (serviceDown) {
            // This first update runs before the state is set to connected, so it stores the
            // traffic figures without causing a disconnect of its own. With the service then out
            // of reach, the second update has to judge the quota on the stored record.
            await(fx.model->update_userInfo()); // store the full record first
            fx.pointAt(QStringLiteral("127.0.0.1:%1").arg(closedPort()));
        }
        // The state has to be set before the update below, since the update is what decides on the
        // disconnect.
        fx.model->setZephyxVpnState(connected ? zephyx::ZephyxVpnState::connected
                                              : zephyx::ZephyxVpnState::disconnected);
        await(fx.model->update_userInfo());
        // Whether a connection is allowed depends on the traffic alone, so this is also false for
        // the row that reaches the limit while disconnected.
        QCOMPARE(fx.model->canConnect(), monthBytes < kGiB);
        QTRY_COMPARE(m_vpn->disconnectCalls, disconnects);
    }

    // With the service down and a fresh access token the cycle completes on
    // the stored state; with an expired one the refresh fails the cycle.
    void updateWithServiceDown()
    {
        ensureVpn();
        ClientFixture fx(*m_service, m_vpn);
        // The stamp is far older than 30 minutes, so the time rule gives no reason to skip the
        // user request.
        const QJsonObject record{{"email", "down@quarnix.example"}, {"updateTime", "2024-05-01T08:30:00.000"}};
        const QJsonObject ip{{"ip", "192.0.2.5"}};
        fx.model->setUserInfo(record);
        fx.model->setIPInfo(ip);
        // The access token is good for another hour, so no refresh is needed and the cycle gets as
        // far as its own requests.
        fx.model->setUserJWT({{"access_token", jwtExpiringIn(3600)}, {"refresh_token", jwtExpiringIn(86400)}});
        fx.pointAt(QStringLiteral("127.0.0.1:%1").arg(closedPort()));
        QSignalSpy notified(fx.model.get(), &DataModel::listenersNotified);
        LogCapture log;
        await(fx.model->update());
        // Listeners are told once for the whole cycle, even though each of its requests failed.
        QCOMPARE(notified.size(), 1);
        QCOMPARE(fx.model->userInfo(), record);
        QCOMPARE(fx.model->IPInfo(), ip);
        // One line from each of the three steps shows that a failed step does not keep the others
        // from running.
        QCOMPARE(log.count(QStringLiteral("ERROR [update_userInfo connectionError, ")), 1);
        QCOMPARE(log.count(QStringLiteral("ERROR [update_IPInfo connectionError, ")), 1);
        QCOMPARE(log.count(QStringLiteral("ERROR [update_deviceInfo connectionError, ")), 1);
        QCOMPARE(HttpClient::inFlight(), 0);

        // The access token ran out a minute ago while the refresh token is still valid, so the
        // cycle has to refresh first. With no service to answer, that failure leaves update() as
        // an exception instead of being logged and passed over.
        fx.model->setUserJWT({{"access_token", jwtExpiringIn(-60)}, {"refresh_token", jwtExpiringIn(86400)}});
        QVERIFY_THROWS_EXCEPTION(HttpFailure, await(fx.model->update()));
        // Still the one notification from the first cycle: a cycle that fails at the refresh tells
        // the listeners nothing, and the stored record stays.
        QCOMPARE(notified.size(), 1);
        QCOMPARE(fx.model->userInfo(), record);
    }

    void updateAgainstService()
    {
        ensureVpn();
        ClientFixture fx(*m_service, m_vpn);
        const QString email = QStringLiteral("cycle-update@quarnix.example");
        fx.signIn(email);
        // Replaces the record with one that has no stamp, so finding "updateTime" after the cycle
        // proves that a real record was fetched.
        fx.model->setUserInfo({{"email", email}});
        // The flag is global and outlives the fixture, so it is put into a known state before the
        // test reads it.
        globals().isAuthShow = false;
        QSignalSpy notified(fx.model.get(), &DataModel::listenersNotified);
        await(fx.model->update());
        QCOMPARE(notified.size(), 1);
        QVERIFY(fx.model->userInfo().contains("updateTime"));
        QVERIFY(fx.model->IPInfo().contains("ip"));
        QCOMPARE(fx.model->deviceInfo().value("deviceid").toString(), QLatin1String(kDeviceId));
        QVERIFY(!fx.model->nodeList().isEmpty());
        QCOMPARE(fx.requests(QStringLiteral("/nodegroup/")).size(), 1);
        QVERIFY(!globals().isAuthShow);

        // Quota used up: the sign-in sheet is due.
        fx.service.control("POST", QStringLiteral("/control/accounts/%1/traffic").arg(email),
                           {{"month_bytes", 3 * kGiB}, {"day_bytes", 0}, {"month_limit", kGiB}, {"day_limit", 0}});
        // The first cycle stamped the record moments ago, yet this one has to bring in the new
        // traffic of three times the limit for the checks below to hold.
        await(fx.model->update());
        QVERIFY(fx.model->noQuotaTraffic());
        QVERIFY(globals().isAuthShow);
    }

    // The record is cut down to {"_email": ...} only when it has an e-mail address with an @ and
    // no "_email" yet. In the other rows it stays exactly as it was, so a device-bound account
    // keeps its purchases.
    void doLogout_data()
    {
        QTest::addColumn<QJsonObject>("before");
        QTest::addColumn<QJsonObject>("after");
        const QJsonObject full{{"email", "a@b.example"},
                               {"purchased", QJsonArray{QJsonObject{{"stoptime", QJsonValue::Null}}}}};
        QTest::newRow("e-mail kept alone") << full << QJsonObject{{"_email", "a@b.example"}};
        const QJsonObject device{{"deviceid", "x"},
                                 {"purchased", QJsonArray{QJsonObject{{"stoptime", QJsonValue::Null}}}}};
        QTest::newRow("device-bound record") << device << device;
        const QJsonObject remembered{{"_email", "old@b.example"}, {"email", "a@b.example"}};
        QTest::newRow("already remembered") << remembered << remembered;
        const QJsonObject noAt{{"email", "not-an-address"}};
        QTest::newRow("e-mail without @") << noAt << noAt;
        const QJsonObject nullMail{{"email", QJsonValue::Null}};
        QTest::newRow("null e-mail") << nullMail << nullMail;
        QTest::newRow("empty") << QJsonObject() << QJsonObject();
    }
    void doLogout()
    {
        QFETCH(QJsonObject, before);
        QFETCH(QJsonObject, after);
        ClientFixture fx(*m_service);
        fx.model->setUserInfo(before);
        // Placeholder texts are enough here, since the sign-out drops the pair whatever it holds.
        fx.model->setUserJWT({{"access_token", "a"}, {"refresh_token", "r"}});
        fx.model->do_logout();
        QCOMPARE(fx.model->userJWT(), QJsonObject());
        QCOMPARE(fx.model->userInfo(), after);
        // The sign-out is purely local: do_logout() is not awaited and sends the service no
        // request.
        QVERIFY(fx.requests().isEmpty());
    }
};

// Runs the tests under a QCoreApplication, which gives the awaits an event loop without needing a
// display. The moc include after it is required because the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(TstRefreshCycle)
#include "tst_refresh_cycle.moc"

// Account type and the two quota rules over the records that decide them.
#include "model_fixture.h"

#include "model/account_status.h"

#include <QTest>

#include <limits>

using namespace qx;

namespace {
// Binary units: 1024 * 1024 here and 1024 times that below. Both are qint64, so a product such as
// 900 * kGB is computed in 64 bits.
constexpr qint64 kMB = 1048576;
constexpr qint64 kGB = 1073741824;
const QJsonObject kSignedIn{{"access_token", "a.b.c"}, {"refresh_token", "d.e.f"}};

} // namespace

// Derives the account type, expiry time, quota decisions and quota texts from a user record. Apart
// from the isUserRecord() check, a test builds a new ModelFixture, stores a record with
// setUserInfo(), adds tokens where sign-in matters, and then asks the model. Each fixture starts
// afresh, so rows do not depend on one another, and stop times are judged against the fixture's
// clock, not the machine's.
class TestAccountStatus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void serviceType_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("expected");
        // 2024-05-01 08:30 local is "now" in the fixture.
        QTest::newRow("empty records") << QByteArray("{}") << false << "NotLogin";
        // An absent e-mail member is accepted once there is a token, whereas the rows below show
        // that a null one, or one without "@", reads as not signed in.
        QTest::newRow("token, no email, no purchases") << QByteArray("{}") << true << "FreeUser";
        QTest::newRow("token and email") << QByteArray(R"({"email":"a@b.c"})") << true << "FreeUser";
        QTest::newRow("email without @") << QByteArray(R"({"email":"device-bound"})") << true << "NotLogin";
        QTest::newRow("email null") << QByteArray(R"({"email":null})") << true << "NotLogin";
        QTest::newRow("empty purchases") << QByteArray(R"({"email":"a@b.c","purchased":[]})") << true << "FreeUser";
        QTest::newRow("purchased null") << QByteArray(R"({"purchased":null})") << true << "FreeUser";
        // A purchase decides before the token does: with no tokens stored, this row is still a
        // VIP. A null stoptime and a missing one both mean no end.
        QTest::newRow("stoptime null") << QByteArray(R"({"purchased":[{"stoptime":null}]})") << false << "Infinity VIP";
        QTest::newRow("stoptime absent") << QByteArray(R"({"purchased":[{}]})") << true << "Infinity VIP";
        QTest::newRow("stoptime ahead") << QByteArray(R"({"purchased":[{"stoptime":"2038-01-01 00:00:00+0000"}]})")
                                        << false << "VIP";
        // The null QByteArray is a marker: the test body then builds the record itself, because
        // the stop time depends on the fixture's clock.
        QTest::newRow("one minute ago (UTC text)") << QByteArray() << true << "Expired VIP";
        // The second purchase never ends, yet the expired first one settles the answer.
        QTest::newRow("only the first purchase counts")
            << QByteArray(R"({"purchased":[{"stoptime":"2020-01-01 00:00:00+0000"},{"stoptime":null}]})") << true
            << "Expired VIP";
    }
    void serviceType()
    {
        QFETCH(QByteArray, user);
        QFETCH(bool, signedIn);
        QFETCH(QString, expected);
        test::ModelFixture f;
        QJsonObject record = QJsonDocument::fromJson(user).object();
        // isNull() tells the marker from QByteArray("{}"), which is not null. The time is written
        // in UTC, so the offset must be honoured: at UTC-5, 08:29 local becomes 13:29+0000, which
        // would look like the future if the offset were dropped.
        if (user.isNull()) {
            const QString minuteAgo = f.clock.addSecs(-60).toUTC().toString("yyyy-MM-dd HH:mm:ss+0000");
            record = QJsonObject{{"purchased", QJsonArray{QJsonObject{{"stoptime", minuteAgo}}}}};
        }
        f.model->setUserInfo(record);
        if (signedIn)
            f.model->setUserJWT(kSignedIn);
        QCOMPARE(f.model->_serviceType(), expected);
        // isVIP() is true for the dated "VIP" alone; "Infinity VIP" and "Expired VIP" both expect
        // false.
        QCOMPARE(f.model->isVIP(), expected == "VIP");
    }

    // Which answers of the service count as a user record: every record
    // names its account, with or without an e-mail address; messages, error
    // shapes and a device's bare registration do not.
    void userRecordShapes_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("record");
        QTest::newRow("record with e-mail") << QByteArray(R"({"id":7,"email":"a@b.c","username":"u7"})") << true;
        QTest::newRow("e-mail null") << QByteArray(R"({"id":7,"email":null})") << true;
        QTest::newRow("device-bound, no e-mail")
            << QByteArray(R"({"id":7,"username":"u7","purchased":[],"allow_groups":[{"allow_group":"free"}]})") << true;
        // The id may be a number or a text, and the next row shows that a user name will do
        // without any id.
        QTest::newRow("id as text only") << QByteArray(R"({"id":"7"})") << true;
        QTest::newRow("user name only") << QByteArray(R"({"username":"u7"})") << true;
        QTest::newRow("detail") << QByteArray(R"({"detail":"OK"})") << false;
        QTest::newRow("detail and code") << QByteArray(R"({"detail":"Token is invalid","code":"token_not_valid"})")
                                         << false;
        QTest::newRow("refused envelope") << QByteArray(R"({"err":-1})") << false;
        QTest::newRow("bare device registration") << QByteArray(R"({"deviceid":"d-1","registered":true})") << false;
        QTest::newRow("empty object") << QByteArray("{}") << false;
        // The member is there but names no account, so presence of the key is not enough.
        QTest::newRow("id null") << QByteArray(R"({"id":null,"detail":"x"})") << false;
    }
    void userRecordShapes()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, record);
        QCOMPARE(isUserRecord(QJsonDocument::fromJson(answer).object()), record);
    }

    void vipExpireTime()
    {
        test::ModelFixture f;
        f.model->setUserInfo(test::ModelFixture::json(R"({"purchased":[{"stoptime":"2030-06-01 12:00:00+0200"}]})"));
        // 12:00 at +0200 is 10:00 UTC.
        QCOMPARE(f.model->_VIPExpireTime().toUTC(), QDateTime(QDate(2030, 6, 1), QTime(10, 0), Qt::UTC));
        f.model->setUserInfo(test::ModelFixture::json(R"({"purchased":[{"stoptime":null}]})"));
        // A purchase without an end still yields a date, the start of 2038 in UTC, so callers get
        // a valid time to show.
        QCOMPARE(f.model->_VIPExpireTime().toUTC(), QDateTime(QDate(2038, 1, 1), QTime(0, 0), Qt::UTC));
    }

    void quotas_data()
    {
        QTest::addColumn<qint64>("month");
        QTest::addColumn<qint64>("monthLimit");
        QTest::addColumn<qint64>("day");
        QTest::addColumn<qint64>("dayLimit");
        QTest::addColumn<bool>("noQuota");
        QTest::addColumn<bool>("canConnect");
        // Figures are bytes and a limit of 0 means no limit. The zeros are written 0ll because Qt
        // Test wants a row's values to have exactly the column's type.
        QTest::newRow("no limits, no traffic") << 0ll << 0ll << 0ll << 0ll << false << true;
        QTest::newRow("no limits, lots of traffic") << 900 * kGB << 0ll << 50 * kGB << 0ll << false << true;
        // The two rules part at the boundary: canConnect() already refuses when traffic equals the
        // limit, while noQuotaTraffic() waits for the first byte beyond it, as the next row shows.
        QTest::newRow("month exactly at 1 GB") << kGB << kGB << 0ll << 0ll << false << false;
        QTest::newRow("month one byte over") << kGB + 1 << kGB << 0ll << 0ll << true << false;
        QTest::newRow("month under") << kGB - 1 << kGB << 0ll << 0ll << false << true;
        // noQuotaTraffic() disregards a daily limit as small as 1 MB, even at twice that traffic,
        // but canConnect() still applies it. With 2 MB as the limit, the next row has both rules
        // react.
        QTest::newRow("day 2 MB over 1 MB limit") << 0ll << 0ll << 2 * kMB << kMB << false << false;
        QTest::newRow("day over 2 MB limit") << 0ll << 0ll << 3 * kMB << 2 * kMB << true << false;
        QTest::newRow("day at 2 MB limit") << 0ll << 0ll << 2 * kMB << 2 * kMB << false << false;
        // kGB / 200 is 5368709 bytes, about 5.1 MB. It is ignored by noQuotaTraffic() alone;
        // canConnect() refuses, since 1 GB has been used.
        QTest::newRow("tiny monthly limit ignored") << kGB << kGB / 200 << 0ll << 0ll << false << false;
    }
    void quotas()
    {
        QFETCH(qint64, month);
        QFETCH(qint64, monthLimit);
        QFETCH(qint64, day);
        QFETCH(qint64, dayLimit);
        test::ModelFixture f;
        f.model->setUserInfo(test::ModelFixture::trafficRecord(month, monthLimit, day, dayLimit));
        // The four plain figures are checked before the rules, so a record read wrongly is told
        // apart from a rule that decides wrongly.
        QCOMPARE(f.model->traffThismonth(), month);
        QCOMPARE(f.model->limitThismonth(), monthLimit);
        QCOMPARE(f.model->traffThisday(), day);
        QCOMPARE(f.model->limitThisday(), dayLimit);
        QTEST(f.model->noQuotaTraffic(), "noQuota");
        QTEST(f.model->canConnect(), "canConnect");
    }

    // Figures beyond the range of a 64-bit integer, alone or added up, stop
    // at its ends instead of wrapping round.
    void hugeFiguresSaturate_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<qint64>("month");
        QTest::addColumn<qint64>("monthLimit");
        QTest::addColumn<bool>("canConnect");
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        // The limit stops at the largest qint64 and the traffic is 5 + 5 = 10, so connecting stays
        // allowed.
        QTest::newRow("limit 1e300") << R"({"connect_summry_thismonth":{"total_send":5,"total_receive":5},
                  "connect_limit":{"maxtraff_thismonth":1e300}})"
                                     << qint64(10) << max << true;
        QTest::newRow("traffic 1e300") << R"({"connect_summry_thismonth":{"total_send":1e300,"total_receive":0},
                                              "connect_limit":{"maxtraff_thismonth":1073741824}})"
                                       << max << qint64(kGB) << false;
        // Each part fits, but 9e18 + 9e18 = 1.8e19 exceeds the maximum of about 9.22e18. Wrapped
        // round, the sum would be negative, fall below the 1 GB limit and let the user connect.
        QTest::newRow("sum past the range")
            << R"({"connect_summry_thismonth":{"total_send":9000000000000000000,"total_receive":9000000000000000000},
                  "connect_limit":{"maxtraff_thismonth":1073741824}})"
            << max << qint64(kGB) << false;
        // 9007199254740993 is 2^53 + 1, which a double cannot hold; a detour through double would
        // give ...992.
        QTest::newRow("large integer kept exact")
            << R"({"connect_summry_thismonth":{"total_send":9007199254740993,"total_receive":0}})"
            << qint64(9007199254740993) << qint64(0) << true;
    }
    void hugeFiguresSaturate()
    {
        QFETCH(QString, record);
        test::ModelFixture f;
        f.model->setUserInfo(test::ModelFixture::json(record.toUtf8().constData()));
        QTEST(f.model->traffThismonth(), "month");
        QTEST(f.model->limitThismonth(), "monthLimit");
        QTEST(f.model->canConnect(), "canConnect");
    }

    void emptyRecordFigures()
    {
        test::ModelFixture f;
        QCOMPARE(f.model->traffThismonthGB(), 0.0);
        QCOMPARE(f.model->limitThisdayMB(), 0.0);
        // With nothing stored, all limits read as 0, thus as no limit, and a new user is not
        // locked out.
        QVERIFY(!f.model->noQuotaTraffic());
        QVERIFY(f.model->canConnect());
        // Members of the wrong type count as absent instead of breaking the rules.
        f.model->setUserInfo(test::ModelFixture::json(R"({"connect_limit":"lots","connect_summry_thismonth":[1,2]})"));
        QCOMPARE(f.model->limitThismonth(), 0);
        QCOMPARE(f.model->traffThismonth(), 0);
    }

    void quotaTexts_data()
    {
        QTest::addColumn<qint64>("month");
        QTest::addColumn<qint64>("monthLimit");
        QTest::addColumn<qint64>("day");
        QTest::addColumn<qint64>("dayLimit");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<QString>("dayStr");
        QTest::addColumn<QString>("monStr");
        // The casts bring the double product back to the column's type. Without a monthly limit
        // the text stays in MB and shows the limit as 0.0.
        QTest::newRow("free, no monthly limit")
            << qint64(12.5 * kMB) << 0ll << kMB / 2 << 100 * kMB << false << "0.5MB / 100.0MB Daily Limit"
            << "12.5MB / 0.0MB Monthly Limit";
        // A monthly limit of 1 GB or more switches both figures to GB. 1.25 is rounded to one
        // decimal, giving 1.3.
        QTest::newRow("free, GB limit") << qint64(1.25 * kGB) << 10 * kGB << 0ll << 0ll << false
                                        << "0.0MB / 0.0MB Daily Limit"
                                        << "1.3GB / 10.0GB Monthly Limit";
        // One byte below 1 GB keeps MB as the unit, and 1023.999999 MB is then rounded up to
        // 1024.0.
        QTest::newRow("limit just under 1 GB")
            << 3 * kMB << kGB - 1 << 0ll << 0ll << false << "0.0MB / 0.0MB Daily Limit"
            << "3.0MB / 1024.0MB Monthly Limit";
        // The unit follows the limit, not the traffic, hence 0.0GB for no traffic. The 50 MB daily
        // limit is in the record but left out of a VIP's text.
        QTest::newRow("vip shows no daily limit") << 0ll << 100 * kGB << 7 * kMB << 50 * kMB << true << "7.0MB Thisday"
                                                  << "0.0GB / 100.0GB Monthly Limit";
    }
    void quotaTexts()
    {
        QFETCH(qint64, month);
        QFETCH(qint64, monthLimit);
        QFETCH(qint64, day);
        QFETCH(qint64, dayLimit);
        QFETCH(bool, vip);
        test::ModelFixture f;
        QJsonObject user = test::ModelFixture::trafficRecord(month, monthLimit, day, dayLimit);
        // The stop time lies ahead of the fixture's 2024 clock, which makes the account a running
        // VIP.
        if (vip)
            user.insert("purchased", QJsonArray{QJsonObject{{"stoptime", "2038-01-01 00:00:00+0000"}}});
        f.model->setUserInfo(user);
        f.model->setUserJWT(kSignedIn);
        QTEST(f.model->dayStr(), "dayStr");
        QTEST(f.model->monStr(), "monStr");
    }
};

QTEST_GUILESS_MAIN(TestAccountStatus)
#include "tst_account_status.moc"

// Registration of the device record with the substitute service: the time
// rule and the user record a bound device brings along.
#include "client_fixture.h"
#include "log_capture.h"

#include "model/device_info.h"

#include <QtTest>

using namespace qx;
using namespace qx::test;

class TstDeviceRegistration : public QObject {
    Q_OBJECT
    std::unique_ptr<ServiceProcess> m_service;

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<ServiceProcess>();
        QVERIFY2(m_service->isReady(), qPrintable(m_service->errorString()));
    }
    void cleanupTestCase() { m_service.reset(); }

    void timeRule_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("storedId"); // of the stored record; empty: none stored
        QTest::addColumn<bool>("registers");
        QTest::newRow("first start") << false << qint64(0) << "" << true;
        QTest::newRow("just now") << true << qint64(0) << "" << true;
        QTest::newRow("2 min 59 s") << true << qint64(179) << "" << true;
        QTest::newRow("3 minutes") << true << qint64(180) << "" << false;
        QTest::newRow("10 days") << true << qint64(10 * 86400) << "" << false;
        QTest::newRow("720 hours") << true << qint64(720 * 3600 + 3599) << "" << false;
        QTest::newRow("721 hours") << true << qint64(721 * 3600) << "" << true;
        QTest::newRow("30 s ahead") << true << qint64(-30) << "" << true;
        QTest::newRow("2 minutes ahead") << true << qint64(-120) << "" << false;
        // A record stored by an older client carries the raw machine id: the
        // new id is registered at once rather than weeks later.
        QTest::newRow("10 days, id changed") << true << qint64(10 * 86400) << kMachineId << true;
        QTest::newRow("10 days, same id") << true << qint64(10 * 86400) << kDeviceId << false;
    }
    void timeRule()
    {
        QFETCH(bool, stored);
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, storedId);
        QFETCH(bool, registers);
        ClientFixture fx(*m_service);
        const QDateTime before = seams::now().addSecs(-secondsAgo);
        if (stored)
            fx.model->setLasttimeSend(before);
        if (!storedId.isEmpty())
            fx.model->setDeviceInfo({{"deviceid", storedId}});
        await(fx.model->update_deviceInfo());

        // The record is stored whatever the rule says.
        QCOMPARE(fx.model->deviceInfo().value("deviceid").toString(), QLatin1String(kDeviceId));
        const QJsonArray sent = fx.requests(QStringLiteral("/device/"));
        QCOMPARE(sent.size(), registers ? 1 : 0);
        if (registers) {
            QCOMPARE(sent.first().toObject().value("body").toObject(), fx.model->deviceInfo());
            QVERIFY(qAbs(fx.model->lasttimeSend().secsTo(seams::now())) < 5);
        } else if (stored) {
            QCOMPARE(fx.model->lasttimeSend().toSecsSinceEpoch(), before.toSecsSinceEpoch());
        }
    }

    // A clock set back: suppressed until the clock reaches the stored time,
    // then the three-minute window applies.
    void clockCatchesUp()
    {
        ClientFixture fx(*m_service);
        fx.model->setLasttimeSend(seams::now().addSecs(10 * 60));
        await(fx.model->update_deviceInfo());
        QCOMPARE(fx.requests(QStringLiteral("/device/")).size(), 0);
        fx.clockOffsetSecs = 11 * 60;
        await(fx.model->update_deviceInfo());
        QCOMPARE(fx.requests(QStringLiteral("/device/")).size(), 1);
    }

    void failuresKeepTheTime_data()
    {
        QTest::addColumn<int>("status"); // 0: no connection
        QTest::newRow("refused connection") << 0;
        QTest::newRow("400") << 400;
        QTest::newRow("500") << 500;
    }
    void failuresKeepTheTime()
    {
        QFETCH(int, status);
        ClientFixture fx(*m_service);
        const QDateTime before = seams::now().addSecs(-60);
        fx.model->setLasttimeSend(before);
        if (status)
            fx.fault({{"path", "/device/"}, {"status", status}});
        else
            fx.pointAt(QStringLiteral("127.0.0.1:%1").arg(closedPort()));
        LogCapture log;
        await(fx.model->update_deviceInfo());
        QCOMPARE(fx.model->lasttimeSend().toSecsSinceEpoch(), before.toSecsSinceEpoch());
        QVERIFY(!fx.model->deviceInfo().isEmpty());
        if (!status)
            QCOMPARE(log.count(QStringLiteral("ERROR [update_deviceInfo connectionError, ")), 1);
    }

    // A device bound to an account brings its user record along; it never
    // replaces the record of a signed-in user.
    void adoptedUserRecord()
    {
        ClientFixture fx(*m_service);
        const QString email = QStringLiteral("bound@quarnix.example");
        fx.signIn(email);
        fx.model->setUserInfo({});
        await(fx.model->update_deviceInfo());
        const QJsonObject adopted = fx.model->userInfo();
        QCOMPARE(adopted.value("email").toString(), email);
        QCOMPARE(fx.model->_serviceType(), QStringLiteral("FreeUser"));

        const QJsonObject signedIn{{"email", "someone@quarnix.example"}, {"mark", 1}};
        fx.model->setUserInfo(signedIn);
        fx.model->setLasttimeSend(seams::now());
        await(fx.model->update_deviceInfo());
        QCOMPARE(fx.requests(QStringLiteral("/device/")).size(), 2);
        QCOMPARE(fx.model->userInfo(), signedIn);
    }

    // Without a bearer the service only records the device: nothing adopted.
    void unboundDevice()
    {
        ClientFixture fx(*m_service);
        await(fx.model->update_deviceInfo());
        QCOMPARE(fx.requests(QStringLiteral("/device/")).size(), 1);
        QCOMPARE(fx.model->userInfo(), QJsonObject());
        QCOMPARE(fx.model->_serviceType(), QStringLiteral("NotLogin"));
    }
};

QTEST_GUILESS_MAIN(TstDeviceRegistration)
#include "tst_device_registration.moc"

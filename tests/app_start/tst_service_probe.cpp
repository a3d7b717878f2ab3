// The start-up probe of the service host trusts the configured service CA
// and nothing less: against the substitute service, whose certificate comes
// from its own CA, it gets through only when service_ca_file names that CA.
#include "../common/service_process.h"

#include "model/http_tls.h"
#include "platform/build_settings.h"
#include "platform/seams.h"
#include "ui/startup.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTest>

#include <memory>

using namespace qx;

class TstServiceProbe : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ServiceProcess> service;

private Q_SLOTS:
    void initTestCase()
    {
        service = std::make_unique<test::ServiceProcess>(false);
        QVERIFY2(service->isReady(), qPrintable(service->errorString()));
    }
    void cleanupTestCase()
    {
        seams::setBuildSettings(std::nullopt);
        service.reset();
    }

    // The system's CAs are read on the side: the probe and every request
    // made meanwhile wait for them without stopping the thread that draws,
    // then trust them and the service's CA. It runs first: the trusted set
    // is kept once it is made.
    void nothingStopsForTheCaRead()
    {
        seams::setBuildSettings(BuildSettings::withOverrides({{QStringLiteral("service_host"), service->apiHost()},
                                                              {QStringLiteral("service_ca_file"), service->caFile()}}));
        constexpr int kReadHeldMs = 3000;
        QSemaphore release;
        prefetchSystemCas(service->caFile(), [&release] {
            release.tryAcquire(1, kReadHeldMs);
            return QSslConfiguration::systemCaCertificates();
        });
        bool read = false;
        auto waiting = [](bool &done) -> QCoro::Task<> {
            co_await systemCasRead();
            done = true;
        }(read);

        QElapsedTimer clock;
        clock.start();
        startup::probeServiceHost();
        QVERIFY2(clock.elapsed() < kReadHeldMs / 2, "the probe waited for the CAs on this thread");
        QTest::qWait(100);
        QVERIFY(!read);

        release.release();
        QTRY_VERIFY(read);
        QNetworkAccessManager nam;
        QNetworkReply *reply = startup::headServiceHost(&nam);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(test::ServiceProcess::kControlTimeoutMs));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
    }

    void trustsTheConfiguredCa_data()
    {
        QTest::addColumn<bool>("withCa");
        QTest::addColumn<QNetworkReply::NetworkError>("error");
        QTest::newRow("service CA configured") << true << QNetworkReply::NoError;
        QTest::newRow("system CAs only") << false << QNetworkReply::SslHandshakeFailedError;
    }
    void trustsTheConfiguredCa()
    {
        QFETCH(bool, withCa);
        QFETCH(QNetworkReply::NetworkError, error);
        seams::setBuildSettings(BuildSettings::withOverrides(
            {{QStringLiteral("service_host"), service->apiHost()},
             {QStringLiteral("service_ca_file"), withCa ? service->caFile() : QString()}}));

        QNetworkAccessManager nam;
        QNetworkReply *reply = startup::headServiceHost(&nam);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(test::ServiceProcess::kControlTimeoutMs));
        QCOMPARE(reply->error(), error);
        if (error == QNetworkReply::NoError)
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    }
};

QTEST_GUILESS_MAIN(TstServiceProbe)
#include "tst_service_probe.moc"

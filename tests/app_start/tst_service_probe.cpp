// The start-up probe of the service host trusts the configured service CA
// and nothing less: against the substitute service, whose certificate comes
// from its own CA, it gets through only when service_ca_file names that CA.
#include "../common/service_process.h"

#include "platform/build_settings.h"
#include "platform/seams.h"
#include "ui/startup.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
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

// The settings of the build and their override file.
#include "platform/build_settings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace qx;

class TestBuildSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultsAreValid()
    {
        const BuildSettings s = BuildSettings::defaults();
        // An empty string from validate() means that no fault was found.
        QCOMPARE(BuildSettings::validate(s.values()), QString());
        QCOMPARE(s.serviceHost(), QString("127.0.0.1:8443"));
        QCOMPARE(s.sharedSecret().size(), 32);
        QVERIFY(!s.envelopeSwaps().isEmpty());
        QVERIFY(s.caCertificate().startsWith("-----BEGIN CERTIFICATE-----"));
        QVERIFY(s.legacyCaCertificate().startsWith("-----BEGIN CERTIFICATE-----"));
    }

    void overrideFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("host");
        QTest::newRow("host override") << QByteArray(R"({"service_host":"vpn.example:9443"})") << "vpn.example:9443";
        QTest::newRow("not JSON") << QByteArray("service_host=evil") << "127.0.0.1:8443";
        QTest::newRow("not an object") << QByteArray(R"(["service_host"])") << "127.0.0.1:8443";
        // The host in this row is fine by itself, so getting the default back shows that one bad
        // key discards its valid neighbours too.
        QTest::newRow("short secret refuses the whole file")
            << QByteArray(R"({"service_host":"x:1","shared_secret":"short"})") << "127.0.0.1:8443";
        // Positions run from 0 to 63: 64 is refused here, while the last row accepts 63.
        QTest::newRow("swap out of range")
            << QByteArray(R"({"service_host":"x:1","envelope_swaps":[[0,64]]})") << "127.0.0.1:8443";
        // Position 2 occurs in both pairs, and a position may take part in one swap at most.
        QTest::newRow("swaps not disjoint")
            << QByteArray(R"({"service_host":"x:1","envelope_swaps":[[1,2],[2,3]]})") << "127.0.0.1:8443";
        QTest::newRow("swap with itself")
            << QByteArray(R"({"service_host":"x:1","envelope_swaps":[[4,4]]})") << "127.0.0.1:8443";
        QTest::newRow("swap not a pair") << QByteArray(R"({"service_host":"x:1","envelope_swaps":[[1,2,3]]})")
                                         << "127.0.0.1:8443";
        QTest::newRow("fractional position")
            << QByteArray(R"({"service_host":"x:1","envelope_swaps":[[1.5,2]]})") << "127.0.0.1:8443";
        QTest::newRow("valid swaps") << QByteArray(R"({"service_host":"x:1","envelope_swaps":[[0,1],[62,63]]})")
                                     << "x:1";
    }
    void overrideFile()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString path = dir.path() + "/build-settings.json";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        // Closing flushes the buffered bytes, so that load() finds the complete file.
        f.close();
        QTEST(BuildSettings::load(path).serviceHost(), "host");
    }

    void missingFileGivesDefaults()
    {
        // Compares the whole value sets, so a difference in any key would show, not just one in
        // the host.
        QCOMPARE(BuildSettings::load("/nonexistent/build-settings.json").values(), BuildSettings::defaults().values());
    }

    void overrideKeepsOtherKeys()
    {
        const auto s = BuildSettings::withOverrides({{"service_ca_file", "/tmp/ca.pem"}});
        QCOMPARE(s.serviceCaFile(), QString("/tmp/ca.pem"));
        QCOMPARE(s.sharedSecret(), BuildSettings::defaults().sharedSecret());
    }
};

QTEST_GUILESS_MAIN(TestBuildSettings)
#include "tst_build_settings.moc"

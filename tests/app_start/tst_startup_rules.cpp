// The platform-dependent rules of the start-up.
#include "model/startup_info.h"
#include "platform/firebase.h"
#include "platform/seams.h"

#include <QTest>

using namespace qx;

// Each test swaps one process-wide setting, either the platform or the build settings, and checks
// what the start-up code derives from it, mostly against a table of rows.
class TestStartupRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every row, also when a failed QCOMPARE has left the test early, so a pretended
    // platform never reaches the next one.
    void cleanup() { seams::setPlatform(std::nullopt); }

    void firebaseOptions_data()
    {
        QTest::addColumn<int>("platform");
        // Does double duty: the project id where the platform has options, the start of the error
        // text where asking for them throws.
        QTest::addColumn<QString>("projectOrError");
        QTest::addColumn<QString>("bundleId");
        QTest::newRow("android") << int(OsPlatform::Android) << "quarnixvpn-demo"
                                 << "";
        QTest::newRow("ios") << int(OsPlatform::Ios) << "quarnixvpn-demo"
                             << "com.zentari.quarnixvpn";
        QTest::newRow("macos") << int(OsPlatform::Macos) << "quarnixvpn-demo"
                               << "com.zentari.quarnixvpn";
        QTest::newRow("linux") << int(OsPlatform::Linux) << "DefaultFirebaseOptions have not been configured for linux"
                               << "";
        QTest::newRow("windows") << int(OsPlatform::Windows)
                                 << "DefaultFirebaseOptions have not been configured for windows"
                                 << "";
        QTest::newRow("other") << int(OsPlatform::Other)
                               << "DefaultFirebaseOptions are not supported for this platform."
                               << "";
    }
    void firebaseOptions()
    {
        QFETCH(int, platform);
        QFETCH(QString, projectOrError);
        QFETCH(QString, bundleId);
        seams::setPlatform(OsPlatform(platform));
        // Either outcome is checked against the same column, so the wrong one fails: options for
        // linux would not have the error text as project id, and an error on android would not
        // start with the project id.
        try {
            const FirebaseOptions o = DefaultFirebaseOptions::currentPlatform();
            QCOMPARE(o.projectId, projectOrError);
            QCOMPARE(o.iosBundleId, bundleId);
            FirebaseLayer::instance().initializeApp(o);
            QVERIFY(FirebaseLayer::instance().analytics());
            // The layer is one shared instance, so it is put back before the next row initialises
            // it again.
            FirebaseLayer::instance().reset();
        } catch (const UnsupportedError &e) {
            QVERIFY2(e.message().startsWith(projectOrError), qPrintable(e.message()));
        }
    }

    void systemInfoLine_data()
    {
        QTest::addColumn<bool>("ios");
        QTest::addColumn<QString>("expected");
        QTest::newRow("linux")
            << false << "main():42 is running. OS: linux 6.1 (8 CPUs), locale: en_US, screen: 400x800. 8 cpu, 2047 MB.";
        // On iOS the line ends after the screen size, without the processor and memory figures.
        QTest::newRow("ios") << true << "main():42 is running. OS: ios 6.1 (8 CPUs), locale: en_US, screen: 400x800.";
    }
    void systemInfoLine()
    {
        QFETCH(bool, ios);
        SystemInfo i;
        i.pid = 42;
        i.platformName = ios ? "ios" : "linux";
        i.platformVersion = "6.1";
        i.processors = 8;
        i.localeName = "en_US";
        i.screen = "400x800";
        i.systemProcessors = 8;
        i.memoryBytes = 2047LL * 1048576 + 1048575; // whole mebibytes, rounded down
        i.ios = ios;
        // The qx:: is needed: inside this slot the plain name finds the slot itself, which hides
        // the free function.
        QTEST(qx::systemInfoLine(i), "expected");
    }

    void serviceUrls()
    {
        seams::setBuildSettings(BuildSettings::withOverrides({{"service_host", "vpn.example:8443"}}));
        QCOMPARE(serviceBaseUrl(), QString("https://vpn.example:8443/api"));
        QCOMPARE(serviceRootUrl() + "/robots.txt", QString("https://vpn.example:8443/robots.txt"));
        // cleanup() resets only the platform, so the build settings are put back here.
        seams::setBuildSettings(std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestStartupRules)
#include "tst_startup_rules.moc"

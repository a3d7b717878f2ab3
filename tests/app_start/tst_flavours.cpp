// What each flavour's build is: its skin, colours, names, folders and frame.
#include "restore_guards.h"

#include "home_controller.h"
#include "model/app_globals.h"
#include "model/flavours.h"
#include "platform/seams.h"

#include <QTest>

using namespace qx;

// Installs one flavour after another inside this process and checks what the lookups derive from
// its id. The installed flavour, the platform seams and the globals are shared by the whole
// process, so each row has to put them back before the next one runs.
class TestFlavours : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void flavourTable_data()
    {
        QTest::addColumn<QString>("flavour");
        QTest::addColumn<QString>("skin");
        QTest::addColumn<bool>("lightBlue");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("singlePage");
        QTest::newRow("quarnixvpn") << "quarnixvpn"
                                    << "FitnessApp" << false << "Quarnix VPN" << false;
        QTest::newRow("bellothvpn") << "bellothvpn"
                                    << "FitnessApp" << false << "Belloth VPN" << false;
        // The one named flavour expected in single-page mode. Plain bellothvpn is not, though
        // x_bellothvpn below is, so what stands before the name matters.
        QTest::newRow("driskelvpn") << "driskelvpn"
                                    << "FitnessApp" << false << "Driskel VPN" << true;
        QTest::newRow("fennoxvpn") << "fennoxvpn"
                                   << "KavrinVpn" << false << "Fennox VPN" << false;
        QTest::newRow("joltrinvpn") << "joltrinvpn"
                                    << "KavrinVpn" << false << "Joltrin VPN" << false;
        QTest::newRow("marvushvpn") << "marvushvpn"
                                    << "KavrinVpn" << false << "Marvush VPN" << false;
        QTest::newRow("pellacorvpn") << "pellacorvpn"
                                     << "ZephyxVpnExample" << true << "Pellacor VPN" << false;
        QTest::newRow("vpnsorvane") << "vpnsorvane"
                                    << "ZephyxVpnExample" << true << "Vpnsorvane" << false;
        // The flavour of the default page.
        QTest::newRow("tindralvpn") << "tindralvpn"
                                    << "PageMain" << false << "Tindral VPN" << false;
        // Not one of ours: the default page, the plain swatch, its own id as name.
        QTest::newRow("unknown") << "someothervpn"
                                 << "PageMain" << false << "someothervpn" << false;
        // Single-page mode is a suffix test on the whole application id.
        QTest::newRow("underscore belloth") << "x_bellothvpn"
                                            << "PageMain" << false << "x_bellothvpn" << true;
    }
    void flavourTable()
    {
        QFETCH(QString, flavour);
        // The guards come before the first change, and as locals they also run when a failed check
        // returns early.
        test::GlobalsRestore globalsRestore;
        test::SeamsReset seamsReset;
        test::FlavourReset flavourReset;
        // The order matters: buildPackageInfo() describes the flavour installed at that moment, so
        // installing comes first and the copy in the globals is refreshed after it.
        installFlavour(QLatin1String(kVendorPrefix) + flavour);
        globals().packageInfo = buildPackageInfo();

        // The round trip: the vendor prefix added above has to come off again and leave the bare
        // id.
        QCOMPARE(flavourIdOf(globals().packageInfo.packageName), flavour);
        // QTEST fetches the expected value from the named column itself, which is why only the
        // flavour is fetched at the top.
        QTEST(homeSkinName(homeSkinFor(flavour)), "skin");
        const ColourScheme scheme = colourSchemeFor(flavour);
        QTEST(scheme.lightBlue, "lightBlue");
        // The primary colour follows the swatch and not the single flavour: pellacorvpn expects
        // 0xFF01579B, and an unknown id 0xFFFAFAFA.
        QCOMPARE(scheme.primary, scheme.lightBlue ? 0xFF01579Bu : 0xFFFAFAFAu);
        QTEST(globals().packageInfo.appName, "title");
        // Both arguments are null, so the mode must be answered without either object.
        QTEST(HomeController(nullptr, nullptr).singlePage(), "singlePage");
        // The flavour's own folders.
        QVERIFY(seams::dataDir().endsWith(QLatin1Char('/') + flavour));
        // The leading slash makes this a match on the whole folder name; without it a folder
        // x_bellothvpn would also pass for bellothvpn.
        QVERIFY(seams::configDir().endsWith(QLatin1Char('/') + flavour));
    }

    // Installs nothing itself and runs after the table's rows, so it depends on their guards
    // having removed the last installed flavour.
    void defaultFlavourKeepsItsFolders()
    {
        // Until a flavour is installed the build is the default one, with the
        // folders an earlier version used.
        QCOMPARE(buildPackageInfo().packageName, QStringLiteral("com.zentari.quarnixvpn"));
        QCOMPARE(seams::appDirName(), QStringLiteral("quarnixvpn"));
        QVERIFY(seams::dataDir().endsWith(QStringLiteral("/quarnixvpn")));
    }
};

QTEST_GUILESS_MAIN(TestFlavours)
#include "tst_flavours.moc"

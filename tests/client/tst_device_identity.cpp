// The device record on every platform (the platform's device information
// given as test data), the Windows and macOS probes and the Linux reader.
#include "client_fixture.h"
#include "log_capture.h"

#include "model/device_info.h"
#include "model/display_helpers.h"

#include <QFile>
#include <QtTest>

using namespace qx;
using namespace qx::test;

namespace {
// Answers the shell and PowerShell commands from fixed outputs.
FakeCommandRunner::Handler answers(QByteArray hypervisor, QByteArray win32, QByteArray ioreg)
{
    // Captures by copy, because the handler is called long after the parameters of answers() are
    // gone.
    return [=](const QString &program, const QStringList &args) {
        QByteArray out;
        // PowerShell is known by its program name, the shell commands by a word in the script that
        // follows "-c". value(1) gives an empty text when there are fewer arguments, so a short
        // command line matches nothing.
        if (program == QLatin1String("powershell"))
            out = win32;
        else if (args.value(1).contains(QLatin1String("hypervisor")))
            out = hypervisor;
        else if (args.value(1).contains(QLatin1String("ioreg")))
            out = ioreg;
        // A command that matched nothing gets the same result with empty output, not a failure.
        return CommandResult{true, 0, out, {}};
    };
}

// Fills the blocks of all platforms at once, on top of the Linux facts. A record that reads the
// wrong block then shows a foreign value instead of an empty one.
DeviceFacts allFacts()
{
    DeviceFacts f = linuxFacts();
    // 16 GiB in bytes, unlike the general memoryBytes of 15875 MiB, so the macos row can tell
    // which of the two was used.
    f.macosInfo = {QStringLiteral("MAC-GUID-1"), qint64(16) * 1073741824};
    // The id carries braces and a tail on purpose: the windows row expects only the 36 characters
    // between the braces.
    f.windowsInfo = {QStringLiteral("{1234ABCD-0000-1111-2222-333344445555}-EXTRA"),
                     QStringLiteral("alice"),
                     10,
                     QStringLiteral("22H2"),
                     QStringLiteral("19041.vb_release"),
                     QStringLiteral("2023-01-02")};
    f.androidInfo.androidId = QStringLiteral("android-id-9");
    f.androidInfo.build = {{"host", "abfarm"},
                           {"release", "14"},
                           {"sdk", "34"},
                           {"brand", "google"},
                           {"manufacturer", "Google"},
                           {"product", "panther"},
                           {"fingerprint", "google/panther:14"},
                           {"device", "panther"}};
    // This alone makes the android row expect device type V; the last member of iosInfo is true
    // and gives P.
    f.androidInfo.physicalDevice = false;
    f.iosInfo = {QStringLiteral("IDFV-1"),     QStringLiteral("17.2"),
                 QStringLiteral("iPhone"),     QStringLiteral("Darwin"),
                 QStringLiteral("23.2.0"),     QStringLiteral("Darwin Kernel Version 23.2.0"),
                 QStringLiteral("iPhone15,2"), true};
    // Only the android and ios rows expect this size; the other platforms report "0" although the
    // fact is set.
    f.diskMegabytes = 122070;
    return f;
}
} // namespace

// Makes the enum known to QMetaType so that a test table can have it as a column. The macro
// specialises a Qt template and so has to stand outside any namespace and class.
Q_DECLARE_METATYPE(qx::OsPlatform)

class TstDeviceIdentity : public QObject {
    Q_OBJECT

    QJsonObject collect(OsPlatform platform, const DeviceFacts &facts, FakeCommandRunner &runner)
    {
        // Collects one record under the given platform, facts and command answers. getdinfo()
        // takes them from process-wide settings, so all three must be in place before it starts.
        StaticDeviceInformation layer(facts);
        setDeviceInformation(&layer);
        seams::setPlatform(platform);
        seams::setCommandRunner(&runner);
        const QJsonObject rec = await(getdinfo());
        // The layer is a local and was installed by its address, so it is taken out before it
        // goes; the caller's runner likewise must not stay installed after this call.
        setDeviceInformation(nullptr);
        seams::setCommandRunner(nullptr);
        seams::setPlatform(std::nullopt);
        return rec;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Package data and screen size are process-wide and part of every record, so they are set
        // once, ahead of all tests.
        globals().packageInfo = buildPackageInfo();
        setScreenSize(QSize(1080, 2340));
    }

    void recordPerPlatform_data()
    {
        QTest::addColumn<OsPlatform>("platform");
        QTest::addColumn<QJsonObject>("expected"); // the members that differ by platform
        // The distribution's os-release fills four members: ID the brand, VERSION_ID the SDK
        // version, VERSION_CODENAME the model and PRETTY_NAME the manufacturer. Memory goes from
        // bytes to MiB: 15875 * 1048576 becomes "15875".
        QTest::newRow("linux") << OsPlatform::Linux
                               << QJsonObject{{"deviceid", kDeviceId},
                                              {"platform", "L"},
                                              {"platformversion", "6.1.0-test"},
                                              {"brand", "debian"},
                                              {"platformsdkver", "12"},
                                              {"model", "bookworm"},
                                              {"manufacturer", "Debian GNU/Linux 12 (bookworm)"},
                                              {"product", "linux (8CPUs, 15875MB)"},
                                              {"machine", "x86_64 Test CPU @ 3.00GHz"},
                                              {"memory", "15875"},
                                              {"disk", "0"},
                                              {"devicetype", "P"},
                                              {"host", "testhost"},
                                              {"username", ""}};
        // The fingerprint joins the OS version, display version, build lab and date with " | ".
        // Manufacturer and model come from the PowerShell output, and that model makes the type V.
        // Brand and SDK version are the general kernel facts, hence "Linux" in a Windows record.
        QTest::newRow("windows") << OsPlatform::Windows
                                 << QJsonObject{{"deviceid", "1234ABCD-0000-1111-2222-333344445555"},
                                                {"platform", "W"},
                                                {"platformversion", "10"},
                                                {"fingerprint",
                                                 "Linux 6.1.0-test #1 SMP | 22H2 | 19041.vb_release | 2023-01-02"},
                                                {"manufacturer", "innotek GmbH"},
                                                {"model", "VirtualBox"},
                                                {"devicetype", "V"},
                                                {"username", "alice"},
                                                {"platformsdkver", "6.1.0-test"},
                                                {"brand", "Linux"},
                                                {"disk", "0"}};
        // Memory comes from the macOS block: 16 * 1073741824 / 1048576 = 16384. The fingerprint is
        // a fixed text that appears nowhere in the facts, and the count of 0 from ioreg gives P.
        QTest::newRow("macos") << OsPlatform::Macos << QJsonObject{{"deviceid", "MAC-GUID-1"},
                                                                   {"platform", "M"},
                                                                   {"memory", "16384"},
                                                                   {"devicetype", "P"},
                                                                   {"fingerprint", "Macos Chrome/168"},
                                                                   {"disk", "0"}};
        // Nearly everything here is copied from the build map, with "release" as the platform
        // version and "device" as the machine.
        QTest::newRow("android")
            << OsPlatform::Android
            << QJsonObject{{"deviceid", "android-id-9"}, {"platform", "A"},        {"host", "abfarm"},
                           {"platformversion", "14"},    {"platformsdkver", "34"}, {"brand", "google"},
                           {"manufacturer", "Google"},   {"product", "panther"},   {"fingerprint", "google/panther:14"},
                           {"machine", "panther"},       {"devicetype", "V"},      {"disk", "122070"}};
        // Memory is "0" although the facts hold a size, and the SDK version is the Darwin release,
        // not the iOS version.
        QTest::newRow("ios") << OsPlatform::Ios
                             << QJsonObject{{"deviceid", "IDFV-1"},
                                            {"platform", "I"},
                                            {"host", "iPhone"},
                                            {"platformversion", "17.2"},
                                            {"platformsdkver", "23.2.0"},
                                            {"brand", "Apple"},
                                            {"manufacturer", ""},
                                            {"product", "Darwin"},
                                            {"fingerprint", "Darwin Kernel Version 23.2.0"},
                                            {"machine", "iPhone15,2"},
                                            {"devicetype", "P"},
                                            {"memory", "0"},
                                            {"disk", "122070"}};
        // An unknown platform gets a fixed id that is in none of the facts, and counts as virtual.
        QTest::newRow("other") << OsPlatform::Other
                               << QJsonObject{{"deviceid", "aaaabbbbccccdddd"},
                                              {"devicetype", "V"},
                                              {"platform", "O"},
                                              {"disk", "0"}};
    }
    void recordPerPlatform()
    {
        QFETCH(OsPlatform, platform);
        QFETCH(QJsonObject, expected);
        // One runner serves all rows, since each platform asks only for its own command. The empty
        // hypervisor answer is what makes the linux row a physical device.
        FakeCommandRunner runner(answers({}, "Manufacturer : innotek GmbH\r\nModel : VirtualBox\r\n", "0\n"));
        const QJsonObject rec = collect(platform, allFacts(), runner);
        // A member that is missing reads as undefined, which does not equal an empty text, so an
        // expected "" still demands that the member is there.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(rec.value(it.key()) == it.value(),
                     qPrintable(it.key() + QStringLiteral(": ") + rec.value(it.key()).toString()));
        // Common members, all texts.
        QCOMPARE(rec.value("package").toString(), QStringLiteral("com.zentari.quarnixvpn"));
        QCOMPARE(rec.value("app").toString(), globals().packageInfo.appName);
        QCOMPARE(rec.value("version").toString(), globals().packageInfo.version);
        QCOMPARE(rec.value("buildnumber").toString(), globals().packageInfo.buildNumber);
        QCOMPARE(rec.value("password").toString(), QString());
        QCOMPARE(rec.value("encode").toString(), QStringLiteral("1"));
        QCOMPARE(rec.value("lang").toString(), QStringLiteral("en_US"));
        QCOMPARE(rec.value("country").toString(), QStringLiteral("US"));
        QCOMPARE(rec.value("screen").toString(), QStringLiteral("1080x2340"));
        // Holds on every platform: a member added to or dropped from the record for just one of
        // them fails here, even if its row does not list it.
        QCOMPARE(rec.size(), 24);
        // Figures travel as texts too, such as "15875" for the memory; a JSON number would fail.
        for (const QJsonValue &v : rec)
            QVERIFY(v.isString());
    }

    // The machine id must not leave the machine: what goes out is an id
    // made from it with a keyed hash, one per flavour, that does not give
    // it away. The expected ids were computed apart from the client.
    void linuxDeviceIdIsDerived_data()
    {
        QTest::addColumn<QString>("machineId");
        QTest::addColumn<QString>("applicationId");
        QTest::addColumn<QString>("deviceId");
        QTest::newRow("default flavour") << kMachineId << "com.zentari.quarnixvpn" << kDeviceId;
        // The same machine under another application id must give an unrelated id.
        QTest::newRow("other flavour") << kMachineId << "com.zentari.fennoxvpn"
                                       << "5b2839e1b58a4e6a8f37436ae7ede5a2";
        // The case of the machine id must not matter, so both spellings lead to the same device
        // id.
        QTest::newRow("machine id in capitals")
            << QString(kMachineId).toUpper() << "com.zentari.quarnixvpn" << kDeviceId;
        QTest::newRow("other machine") << "fedcba9876543210fedcba9876543210"
                                       << "com.zentari.quarnixvpn"
                                       << "c6a94c1bd3f6475e9252a13766acdf2b";
        // Without a machine id there is nothing to derive from, and the id stays empty rather than
        // being a hash of nothing.
        QTest::newRow("no machine id") << ""
                                       << "com.zentari.quarnixvpn"
                                       << "";
    }
    void linuxDeviceIdIsDerived()
    {
        QFETCH(QString, machineId);
        QFETCH(QString, applicationId);
        QFETCH(QString, deviceId);
        GlobalsRestore restore;
        // The package name is the text that is hashed, so it has to be set before the record is
        // collected.
        globals().packageInfo.packageName = applicationId;
        FakeCommandRunner runner(answers({}, {}, {}));
        // Made before the collection, because it notes the end of the log file and later counts
        // only what was written after that.
        LogCapture log;
        const QJsonObject rec = collect(OsPlatform::Linux, linuxFacts(machineId), runner);
        QCOMPARE(rec.value("deviceid").toString(), deviceId);
        // Every text contains the empty text, so the two searches below would fail for this row
        // without meaning anything.
        if (machineId.isEmpty())
            return;
        // Looks in all members, not only the device id, and ignores case, so a copy in lower case
        // is found in the capitals row too.
        for (auto it = rec.begin(); it != rec.end(); ++it)
            QVERIFY2(!it.value().toString().contains(machineId, Qt::CaseInsensitive), qPrintable(it.key()));
        QCOMPARE(log.count(machineId), 0);
    }

    void hypervisorMarksVirtual()
    {
        // A line of output for the hypervisor search is enough for V; the linux row of
        // recordPerPlatform covers the empty answer, which gives P.
        FakeCommandRunner runner(answers("flags\t\t: fpu vme hypervisor lahf_lm\n", {}, {}));
        QCOMPARE(collect(OsPlatform::Linux, linuxFacts(), runner).value("devicetype").toString(), QStringLiteral("V"));
        // Pins the exact command and that it is the only one run. The fake answers any script
        // containing the word "hypervisor", so a changed command would otherwise go unnoticed.
        QCOMPARE(runner.calls().size(), 1);
        QCOMPARE(runner.calls().first().program, QStringLiteral("sh"));
        QCOMPARE(runner.calls().first().arguments,
                 QStringList({QStringLiteral("-c"), QStringLiteral("cat /proc/cpuinfo | grep hypervisor")}));
    }

    void country_data()
    {
        // The first six rows are withdrawn ISO 3166 codes that must be sent as their successors,
        // for example BU as MM. A current code passes unchanged and an empty one stays empty.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("sent");
        QTest::newRow("BU") << "BU"
                            << "MM";
        QTest::newRow("DD") << "DD"
                            << "DE";
        QTest::newRow("FX") << "FX"
                            << "FR";
        QTest::newRow("TP") << "TP"
                            << "TL";
        QTest::newRow("YD") << "YD"
                            << "YE";
        QTest::newRow("ZR") << "ZR"
                            << "CD";
        QTest::newRow("current") << "CN"
                                 << "CN";
        QTest::newRow("none") << ""
                              << "";
    }
    void country()
    {
        QFETCH(QString, code);
        QFETCH(QString, sent);
        DeviceFacts f = linuxFacts();
        f.countryCode = code;
        FakeCommandRunner runner(answers({}, {}, {}));
        QCOMPARE(collect(OsPlatform::Linux, f, runner).value("country").toString(), sent);
    }

    void win32Parsing_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QVariantMap>("props");
        // The names are padded with blanks and the text has blank lines at both ends: the blanks
        // are trimmed away and the blank lines leave no entry, so exactly four remain.
        QTest::newRow("typical") << "\r\nDomain              : WORKGROUP\r\nManufacturer        : Dell Inc.\r\nModel   "
                                    "            : XPS 13 9310\r\nName                : DESKTOP-1\r\n\r\n"
                                 << QVariantMap{{"Domain", "WORKGROUP"},
                                                {"Manufacturer", "Dell Inc."},
                                                {"Model", "XPS 13 9310"},
                                                {"Name", "DESKTOP-1"}};
        QTest::newRow("later line wins") << "Model : A\r\nModel : B" << QVariantMap{{"Model", "B"}};
        // The name is what stands before the first separator and the value what stands after the
        // last, so the "x" in between is lost.
        QTest::newRow("value after the last separator") << "Name : x : y" << QVariantMap{{"Name", "y"}};
        // A line without a separator becomes both name and value, after trimming.
        QTest::newRow("no separator") << "Model : A\r\n  lonely  " << QVariantMap{{"Model", "A"}, {"lonely", "lonely"}};
        // The colon separates only with blanks around it; here the whole line is taken as in the
        // row above.
        QTest::newRow("colon without blanks") << "Owner:me" << QVariantMap{{"Owner:me", "Owner:me"}};
        // Empty output still counts as one line without a separator, which gives one entry with an
        // empty name.
        QTest::newRow("empty") << "" << QVariantMap{{"", ""}};
    }
    void win32Parsing()
    {
        QFETCH(QString, output);
        QFETCH(QVariantMap, props);
        const auto parsed = parseWin32Properties(output);
        // The loop below looks only at expected names, so the size is compared first to catch
        // extra entries.
        QCOMPARE(parsed.size(), props.size());
        for (auto it = props.begin(); it != props.end(); ++it)
            QCOMPARE(parsed.value(it.key()), it.value().toString());

        // The same text goes through the real query path with a fake runner and must give the same
        // map, which ties the parser to the command that feeds it.
        FakeCommandRunner runner(answers({}, output.toUtf8(), {}));
        seams::setCommandRunner(&runner);
        QCOMPARE(await(getdinfo_win32()), parsed);
        seams::setCommandRunner(nullptr);
        QCOMPARE(runner.calls().first().program, QStringLiteral("powershell"));
        QCOMPARE(runner.calls().first().arguments,
                 QStringList({QStringLiteral("-Command"), QStringLiteral("Get-WmiObject win32_computersystem")}));
    }

    void virtualMachine_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("virtualMachine");
        // The first column tells a missing model from an empty one, since a text column cannot;
        // neither counts as virtual.
        QTest::newRow("absent") << false << "" << false;
        QTest::newRow("VirtualBox") << true << "VirtualBox" << true;
        QTest::newRow("VMware") << true << "VMware Virtual Platform" << true;
        QTest::newRow("Hyper-V") << true << "Virtual Machine" << true;
        // The match is case-sensitive: the same name in lower case is not recognised, here and in
        // the next row.
        QTest::newRow("lower case") << true << "virtualbox" << false;
        QTest::newRow("vmware lower") << true << "vmware7,1" << false;
        QTest::newRow("physical") << true << "XPS 13 9310" << false;
        QTest::newRow("empty") << true << "" << false;
    }
    void virtualMachine()
    {
        QFETCH(bool, present);
        QFETCH(QString, text);
        QFETCH(bool, virtualMachine);
        QCOMPARE(is_virtual_machine(present ? std::optional(text) : std::nullopt), virtualMachine);
    }

    void windowsModelMissing()
    {
        // The output names neither manufacturer nor model. Both must then be empty texts, and the
        // machine counts as physical even though the other facts are complete.
        FakeCommandRunner runner(answers({}, "Name : DESKTOP-1\r\n", {}));
        const QJsonObject rec = collect(OsPlatform::Windows, allFacts(), runner);
        QCOMPARE(rec.value("model").toString(), QString());
        QCOMPARE(rec.value("manufacturer").toString(), QString());
        QCOMPARE(rec.value("devicetype").toString(), QStringLiteral("P"));
    }

    void macosProbe_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("devicetype");
        // The probe's output comes in two forms. A plain number is a count of matches, so "0"
        // gives P and "12" gives V, with the newline at the end ignored.
        QTest::newRow("no match") << QByteArray("0\n") << "P";
        QTest::newRow("matches") << QByteArray("12\n") << "V";
        // The other form is a listing, where the number of lines says nothing and the model text
        // decides: this one gives V, that of a real Mac P.
        QTest::newRow("listing with model") << QByteArray("\"model\" = <\"VMware7,1\">\n\"board-id\" = <\"x\">") << "V";
        QTest::newRow("listing of a Mac")
            << QByteArray("\"model\" = <\"MacBookPro18,3\">\n\"board-id\" = <\"Mac-1\">") << "P";
        // No output at all is taken as no match.
        QTest::newRow("nothing") << QByteArray() << "P";
    }
    void macosProbe()
    {
        QFETCH(QByteArray, output);
        QFETCH(QString, devicetype);
        FakeCommandRunner runner(answers({}, {}, output));
        QCOMPARE(collect(OsPlatform::Macos, allFacts(), runner).value("devicetype").toString(), devicetype);
    }

    // A layer answers every read alike: handing its facts out must not use
    // them up.
    void staticLayerReadsAlike()
    {
        StaticDeviceInformation layer(allFacts());
        const DeviceFacts first = await(layer.read());
        const DeviceFacts second = await(layer.read());
        // Compared with the literal first: a read that moved the facts out would leave this text
        // empty the second time.
        QCOMPARE(second.iosInfo.identifierForVendor, QStringLiteral("IDFV-1"));
        QCOMPARE(second.iosInfo.identifierForVendor, first.iosInfo.identifierForVendor);
    }

    // The device id lives in the keychain once it has been taken.
    void iosKeychain()
    {
        // One layer is kept for both collections, because it also holds the keychain; collect()
        // makes a new layer on each call and would lose what was stored.
        StaticDeviceInformation layer(allFacts());
        setDeviceInformation(&layer);
        seams::setPlatform(OsPlatform::Ios);
        LogCapture log;
        QCOMPARE(await(getdinfo()).value("deviceid").toString(), QStringLiteral("IDFV-1"));
        // The first collection finds no stored id, so it takes the vendor id and stores it, once.
        QCOMPARE(log.count(QStringLiteral("INFO Keychain put IDFV-1 done")), 1);
        QCOMPARE(layer.keychainRead(QLatin1String(kKeychainUserUUID)), std::optional(QStringLiteral("IDFV-1")));
        DeviceFacts changed = allFacts();
        // The vendor id changes while the keychain stays as it was, and the stored IDFV-1 must win
        // over the new IDFV-2.
        changed.iosInfo.identifierForVendor = QStringLiteral("IDFV-2");
        layer.setFacts(changed);
        QCOMPARE(await(getdinfo()).value("deviceid").toString(), QStringLiteral("IDFV-1"));
        // Searched without an id, so a second write of either value would raise the count.
        QCOMPARE(log.count(QStringLiteral("Keychain put")), 1);
        setDeviceInformation(nullptr);
        seams::setPlatform(std::nullopt);
    }

    void deviceInfoMin()
    {
        // Locals are destroyed in reverse order, so the model goes before the plugin, the store
        // and the directory it works on.
        QTemporaryDir dir;
        PreferenceStore store(dir.path());
        test::FakeVpnPlatform vpn;
        DataModel model(&store, nullptr, vpn);
        // Before a device record is set, the four members are already there, with empty texts.
        QCOMPARE(model.deviceInfoMin(),
                 QJsonObject({{"device_id", ""}, {"package", ""}, {"version", ""}, {"buildNumber", ""}}));
        // Two names change on the way out, "deviceid" to "device_id" and "buildnumber" to
        // "buildNumber", and members outside the four, such as the host, are dropped.
        model.setDeviceInfo(
            {{"deviceid", "d1"}, {"package", "p"}, {"version", "1.2"}, {"buildnumber", "7"}, {"host", "h"}});
        QCOMPARE(model.deviceInfoMin(),
                 QJsonObject({{"device_id", "d1"}, {"package", "p"}, {"version", "1.2"}, {"buildNumber", "7"}}));
    }

    void linuxFileParsers()
    {
        // The sample mixes double quotes, single quotes and bare values with a comment and a line
        // that has no "=".
        const auto os =
            parseOsRelease("PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME='Debian'\nVERSION_ID=\"12\"\n"
                           "# comment\nID=debian\nVERSION_CODENAME=bookworm\nBROKEN\n");
        QCOMPARE(os.value("PRETTY_NAME"), QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
        QCOMPARE(os.value("NAME"), QStringLiteral("Debian"));
        QCOMPARE(os.value("ID"), QStringLiteral("debian"));
        QCOMPARE(os.value("VERSION_CODENAME"), QStringLiteral("bookworm"));
        // A line without "=" adds no key, not even one with an empty value.
        QVERIFY(!os.contains("BROKEN"));
        // Processors are counted by their "processor" lines, while the model is taken from the
        // first one and not overwritten by the second.
        const CpuInfo cpu =
            parseCpuInfo("processor\t: 0\nmodel name\t: First CPU\n\nprocessor\t: 1\nmodel name\t: Second\n");
        QCOMPARE(cpu.processors, 2);
        QCOMPARE(cpu.firstModel, QStringLiteral("First CPU"));
        // The kB of /proc/meminfo are units of 1024 bytes, so 16256012 kB give 16646156288 bytes.
        QCOMPARE(parseMemTotal("MemTotal:       16256012 kB\nMemFree: 1 kB\n"), qint64(16256012) * 1024);
        QCOMPARE(parseMemTotal("nothing"), 0);
    }

    // The real reader on this machine.
    void linuxSystemReader()
    {
        // No platform is pretended at this point, so this asks for the system the test really runs
        // on.
        if (seams::platform() != OsPlatform::Linux)
            QSKIP("Linux only");
        const DeviceFacts f = await(SystemDeviceInformation().read());
        QFile id(QStringLiteral("/etc/machine-id"));
        // Compared only where the file can be read, since not every system has one. The file ends
        // in a newline, which the reader must have removed.
        if (id.open(QIODevice::ReadOnly))
            QCOMPARE(f.linuxInfo.machineId, QString::fromLatin1(id.readAll()).trimmed());
        QVERIFY(f.processorCount > 0);
        QVERIFY(f.memoryBytes > 0);
        QCOMPARE(f.kernelName, QStringLiteral("Linux"));
        QVERIFY(!f.kernelVersion.isEmpty());
        QVERIFY(!f.kernelArch.isEmpty());
        QVERIFY(!f.linuxInfo.osRelease.value("ID").isEmpty());
        // The list has to be present and empty; a missing member would be undefined and not equal
        // to an empty array.
        QCOMPARE(f.raw.value("systemFeatures"), QJsonValue(QJsonArray()));
    }
};

QTEST_GUILESS_MAIN(TstDeviceIdentity)
#include "tst_device_identity.moc"

// The Linux backend against recorded nmcli and dpkg-query output, with no
// system bus (tst_zephyx_vpn_linux_connect gives it one).
#include "await_task.h"
#include "nm_secret_agent.h"
#include "private_file.h"
#include "zephyx_vpn_linux.h"

#include "platform/seams.h"

#include <QFile>
#include <QTest>

using namespace zephyx;

// Feeds canned command results to the Linux VPN backend and checks both what it concludes and
// which command line it asked for. One fake runner is installed before the first plugin exists;
// init() then clears its calls and handler, removes the certificate file and builds a fresh plugin
// for each test or data row. A test sets a handler, awaits a plugin call and reads the recorded
// calls afterwards. The system bus address leads nowhere, so connects here end in
// TunnelUnavailable and the state stream stays silent.
Q_DECLARE_METATYPE(zephyx::ZephyxVpnState)

namespace {
constexpr auto kProfile = "auto.vpn.quarnixvpn";
constexpr auto kUuid = "0f6a1c2e-8d4b-4f3a-9c1e-5b7d2a6e4f10";
// The space, both kinds of quote, the semicolon and $( ) all mean something to a shell, so a
// password that passed through one would not arrive unchanged.
constexpr auto kPassword = "pa ss'w\"ord;$(x)";
constexpr auto kCertificate = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----";

// A command that was launched and ended. started stays true for a non-zero exitCode too, which
// keeps "ran and failed" apart from "could not be launched".
qx::CommandResult ok(const QByteArray &out = {}, int exitCode = 0)
{
    qx::CommandResult r;
    r.started = true;
    r.exitCode = exitCode;
    r.stdOut = out;
    return r;
}

// Filled by position: server, user name, password, a value Linux does not use, port, remote id,
// certificate. A test that needs one bad value changes a single field of a copy, so the other
// fields cannot be the cause of a refusal.
ConnectArgs args()
{
    return {QStringLiteral("203.0.113.7"), QStringLiteral("alice@example.org"),
            QLatin1String(kPassword),      QStringLiteral("ignored on Linux"),
            QStringLiteral("9000"),        QStringLiteral("vpn.example"),
            QLatin1String(kCertificate)};
}
} // namespace

class TestZephyxVpnLinux : public QObject {
    Q_OBJECT
    qx::FakeCommandRunner m_runner;
    // Declared after m_runner, so it is destroyed first and the runner outlives the plugin that
    // calls it.
    std::unique_ptr<ZephyxVpnLinuxPlugin> m_plugin;

private slots:
    // Has to run before init() makes the first plugin: QtDBus shares one system bus connection per
    // process, so a new address would have no effect once that connection exists.
    void initTestCase()
    {
        // Keep the secret agent off any real system bus.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zephyx-test-bus");
        qx::seams::setCommandRunner(&m_runner);
    }
    void init()
    {
        m_runner.clearCalls();
        // Handlers capture locals of the test that set them by reference, so the old one is
        // dropped before a new plugin could call it.
        m_runner.setHandler({});
        // Connecting writes this file, and what one test left there must not decide how the next
        // one behaves.
        QFile::remove(certificateFilePath());
        m_plugin = std::make_unique<ZephyxVpnLinuxPlugin>();
        m_plugin->setProfileName(QLatin1String(kProfile));
    }
    void cleanupTestCase() { qx::seams::setCommandRunner(nullptr); }

    // Connected needs two fields to agree: GENERAL.STATE is activated and the VPN state is 5. One
    // of them without the other counts as disconnected, while activating counts as connecting
    // whether or not a VPN state is listed yet.
    void stateFromWholeFieldValues_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<ZephyxVpnState>("state");
        QTest::newRow("up") << 0
                            << "GENERAL.STATE:                          activated\n"
                               "GENERAL.VPN:                            yes\n"
                               "VPN.VPN-STATE:                          5 - VPN connected\n"
                            << ZephyxVpnState::connected;
        QTest::newRow("going down") << 0
                                    << "GENERAL.STATE:                          deactivated\n"
                                       "GENERAL.VPN:                            yes\n"
                                       "VPN.VPN-STATE:                          7 - VPN disconnected\n"
                                    << ZephyxVpnState::disconnected;
        QTest::newRow("vpn failed while still activated")
            << 0
            << "GENERAL.STATE:                          activated\n"
               "VPN.VPN-STATE:                          6 - VPN connection failed\n"
            << ZephyxVpnState::disconnected;
        // The VPN state alone is not enough: with no GENERAL.STATE line the answer stays
        // disconnected.
        QTest::newRow("connected without activated")
            << 0 << "VPN.VPN-STATE:                          5 - VPN connected\n"
            << ZephyxVpnState::disconnected;
        QTest::newRow("authenticating")
            << 0
            << "GENERAL.STATE:                          activating\n"
               "VPN.VPN-STATE:                          2 - VPN connecting (need authentication)\n"
            << ZephyxVpnState::connecting;
        QTest::newRow("getting ip")
            << 0
            << "GENERAL.STATE:                          activating\n"
               "VPN.VPN-STATE:                          4 - VPN connecting (getting IP configuration)\n"
            << ZephyxVpnState::connecting;
        QTest::newRow("activating before vpn fields") << 0 << "GENERAL.STATE:                          activating\n"
                                                      << ZephyxVpnState::connecting;
        QTest::newRow("not active") << 0 << "" << ZephyxVpnState::disconnected;
        // The output would read as connected, so this row passes only if the exit code is looked
        // at before the text.
        QTest::newRow("no such profile") << 10 << "GENERAL.STATE: activated\nVPN.VPN-STATE: 5 - VPN connected\n"
                                         << ZephyxVpnState::disconnected;
        // Guards against searching the text for words: "activated" occurs in the profile's name
        // and also inside "deactivated". Only the whole value of the GENERAL.STATE field may
        // decide.
        QTest::newRow("value mentions a field") << 0
                                                << "GENERAL.NAME:                           activated connecting\n"
                                                   "GENERAL.STATE:                          deactivated\n"
                                                << ZephyxVpnState::disconnected;
    }
    void stateFromWholeFieldValues()
    {
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(ZephyxVpnState, state);
        m_runner.setHandler([&](const QString &, const QStringList &) { return ok(output.toUtf8(), exitCode); });
        QCOMPARE(qx::test::await(m_plugin->currentState()), state);
        // One query has to be enough, so all fields come from the same moment.
        QCOMPARE(m_runner.calls().size(), 1);
        QCOMPARE(m_runner.calls()[0].program, QStringLiteral("env"));
        // env sets the C locale for this one command, because nmcli translates its state words and
        // a translated "activated" would not be recognised.
        QCOMPARE(m_runner.calls()[0].arguments,
                 QStringList({"LC_ALL=C", "LANG=C", "nmcli", "-f", "active", "connection", "show", "id", kProfile}));
    }

    // Each status is three characters: wanted state, actual state, error flag. "ii " is installed
    // and "iU " is unpacked but not yet configured; the first row shows that both count. "rc "
    // (removed, settings kept), "iH " (half-installed) and a set error flag, as in "iiR", do not.
    void preparedCountsTheFivePackages_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("prepared");
        const QString all = "ii \tstrongswan\nii \tcharon-cmd\nii \tstrongswan-swanctl\n"
                            "iU \tlibstrongswan-extra-plugins\nii \tnetwork-manager-strongswan\n";
        QTest::newRow("all five") << all << 0 << true;
        // dpkg-query exits with 1 when it does not know one of the named packages, but still
        // prints the others.
        QTest::newRow("one missing") << QString(all).replace("ii \tcharon-cmd\n", "") << 1 << false;
        QTest::newRow("one removed, config kept")
            << QString(all).replace("ii \tcharon-cmd", "rc \tcharon-cmd") << 0 << false;
        // The pattern ends in a new line so that it matches strongswan alone and leaves
        // strongswan-swanctl as it is.
        QTest::newRow("one half-installed")
            << QString(all).replace("ii \tstrongswan\n", "iH \tstrongswan\n") << 0 << false;
        QTest::newRow("error flag") << QString(all).replace("ii \tstrongswan\n", "iiR\tstrongswan\n") << 0 << false;
        // Still five good lines, but strongswan stands there twice and charon-cmd is missing, so
        // only four different packages are present. Counting lines would wrongly give true.
        QTest::newRow("twice, two architectures")
            << QString(all).replace("ii \tcharon-cmd\n", "ii \tstrongswan\n") << 0 << false;
        // The listing is complete, yet an exit code of 2 makes it worthless.
        QTest::newRow("query failed") << all << 2 << false;
    }
    void preparedCountsTheFivePackages()
    {
        QFETCH(QString, output);
        QFETCH(int, exitCode);
        QFETCH(bool, prepared);
        m_runner.setHandler([&](const QString &, const QStringList &) { return ok(output.toUtf8(), exitCode); });
        QCOMPARE(qx::test::await(m_plugin->prepared()), prepared);
        // prepare() has to come to the same answer as prepared() when the package listing is the
        // same.
        QCOMPARE(qx::test::await(m_plugin->prepare()), prepared);
        QCOMPARE(m_runner.calls()[0].program, QStringLiteral("dpkg-query"));
        // The doubled backslashes leave \t and \n as two characters each in the argument;
        // dpkg-query itself turns them into a tab and a line end.
        QCOMPARE(m_runner.calls()[0].arguments,
                 QStringList({"-W", "-f", "${db:Status-Abbrev}\\t${Package}\\n", "strongswan", "charon-cmd",
                              "strongswan-swanctl", "libstrongswan-extra-plugins", "network-manager-strongswan"}));
    }

    // The values end up in one vpn.data string of "key = value" items joined by commas. The first
    // row would turn "user = alice" into two items, the second of which names another server
    // address. The last row would slip in a "virtual" item of its own.
    void connectRefusesValuesThatReshapeVpnData_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("extra item in user") << "username"
                                            << "alice, address = 198.51.100.66";
        QTest::newRow("equals in remote id") << "remoteid"
                                             << "a=b";
        // At the end of a value the backslash would stand right before the comma that closes the
        // item and could escape it.
        QTest::newRow("backslash in server") << "server"
                                             << "203.0.113.7\\";
        QTest::newRow("new line in port") << "port"
                                          << "9000\nvirtual = no";
    }
    void connectRefusesValuesThatReshapeVpnData()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        ConnectArgs a = args();
        if (field == "username")
            a.username = value;
        if (field == "remoteid")
            a.remoteid = value;
        if (field == "server")
            a.server = value;
        if (field == "port")
            a.port = value;
        // Said to the user, like any other reason why no tunnel can come up.
        QVERIFY_THROWS_EXCEPTION(TunnelUnavailable, qx::test::await(m_plugin->connectIkev2EAP(a)));
        // The refusal comes before the first command, so no profile has been listed, added or
        // changed.
        QVERIFY(m_runner.calls().isEmpty());
    }

    // nmcli without NetworkManager behind it: the connect stops at the
    // first call with an error meant for the user.
    void connectWithoutNetworkManager_data()
    {
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("stdErr");
        QTest::newRow("not running") << true << 8 << QByteArray("Error: NetworkManager is not running.\n");
        // Exit code 1 is nmcli's general error, so only the text on stderr names the cause here.
        QTest::newRow("no system bus")
            << true << 1
            << QByteArray("Error: Could not create NMClient object: Could not connect: No such file or directory.\n");
        // Nothing ran, so there is neither a real exit code nor any text to go by.
        QTest::newRow("nmcli not installed") << false << -1 << QByteArray();
    }
    void connectWithoutNetworkManager()
    {
        QFETCH(bool, started);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, stdErr);
        m_runner.setHandler([&](const QString &, const QStringList &) {
            qx::CommandResult r;
            r.started = started;
            r.exitCode = exitCode;
            r.stdErr = stdErr;
            return r;
        });
        try {
            qx::test::await(m_plugin->connectIkev2EAP(args()));
            // Reached only if the connect returns normally. An exception of another type is not
            // caught below and fails the test as well.
            QFAIL("the connect went on without NetworkManager");
        } catch (const TunnelUnavailable &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains("NetworkManager is not available"), e.what());
        }
        // The profile listing is the first command of a connect, and its failure has to end the
        // connect there: no add, modify or up may follow.
        QCOMPARE(m_runner.calls().size(), 1);
        QCOMPARE(m_runner.calls()[0].arguments, QStringList({"-t", "-f", "NAME,UUID", "connection", "show"}));
        QVERIFY(!m_plugin->secretAgent()->holdsSecret());
    }

    // The profile is ready, but no secret agent can answer for it (here:
    // no system bus at all): bringing it up would only fail for want of the
    // password, so the connect stops and says why.
    void connectWithoutSecretAgent()
    {
        m_runner.setHandler([](const QString &, const QStringList &a) {
            // The listing already has the profile and the other commands succeed, which leaves the
            // missing agent as the one thing that can stop the connect.
            return a.contains("show") ? ok(QByteArray(kProfile) + ":" + kUuid + "\n") : ok();
        });
        try {
            qx::test::await(m_plugin->connectIkev2EAP(args()));
            QFAIL("the connect went on without a secret agent");
        } catch (const TunnelUnavailable &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains("password could not be handed to NetworkManager"), e.what());
        }
        // contains() on a string list compares whole arguments, so "up" inside a longer word does
        // not count.
        for (const auto &call : m_runner.calls())
            QVERIFY2(!call.arguments.contains("up"), qPrintable(call.arguments.join(' ')));
        QVERIFY(!m_plugin->secretAgent()->holdsSecret());
    }

    void disconnectAndErrorState()
    {
        // No handler is set, and the profile is taken down by its name, without a listing first to
        // find its UUID.
        qx::test::await(m_plugin->disconnect());
        QCOMPARE(m_runner.calls().size(), 1);
        QCOMPARE(m_runner.calls()[0].arguments, QStringList({"connection", "down", "id", kProfile}));
        QCOMPARE(qx::test::await(m_plugin->charonErrorState()), std::optional(CharonErrorState::NO_ERROR));
    }

    // The terse listing has one NAME:UUID pair per line and puts a backslash before a colon or
    // backslash inside a name. The line a\:b:2222... therefore splits at its second colon and
    // gives the name a:b.
    void connectionUuidFromTerseListing_data()
    {
        QTest::addColumn<QString>("listing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("uuid");
        // The empty line in the middle must be passed over without ending the search, since later
        // rows look for names below it.
        const QString listing = "Wired connection 1:11111111-0000-0000-0000-000000000001\n"
                                "a\\:b:22222222-0000-0000-0000-000000000002\n"
                                "c\\\\d:33333333-0000-0000-0000-000000000003\n\n"
                                "auto.vpn.quarnixvpn-old:44444444-0000-0000-0000-000000000004\n"
                                "auto.vpn.quarnixvpn:55555555-0000-0000-0000-000000000005\n"
                                "auto.vpn.quarnixvpn:66666666-0000-0000-0000-000000000006\n";
        QTest::newRow("escaped colon") << listing << "a:b"
                                       << "22222222-0000-0000-0000-000000000002";
        QTest::newRow("escaped backslash") << listing << "c\\d"
                                           << "33333333-0000-0000-0000-000000000003";
        // The "-old" profile comes earlier in the listing and begins with the same text, but must
        // not match. Of the two entries with the exact name, the first one wins.
        QTest::newRow("whole name, first of two") << listing << kProfile << "55555555-0000-0000-0000-000000000005";
        // "auto.vpn" is only the beginning of listed names, so the result is empty.
        QTest::newRow("none") << listing << "auto.vpn"
                              << "";
        QTest::newRow("name without uuid") << "auto.vpn.quarnixvpn\n" << kProfile << "";
    }
    void connectionUuidFromTerseListing()
    {
        QFETCH(QString, listing);
        QFETCH(QString, name);
        QFETCH(QString, uuid);
        QCOMPARE(linux_backend::connectionUuid(listing, name), uuid);
    }

    void listeningWithoutNetworkManagerEmitsNothing()
    {
        int events = 0;
        // sub is kept to the end of the test, so the silence is not caused by the subscription
        // having ended.
        auto sub = m_plugin->onStateChanged().listen([&](ZephyxVpnState) { ++events; });
        QVERIFY(!m_plugin->listening());
        // Gives the event loop time to deliver a late event or start a poll before both are ruled
        // out.
        QTest::qWait(50);
        QCOMPARE(events, 0);
        QVERIFY(m_runner.calls().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestZephyxVpnLinux)
#include "tst_zephyx_vpn_linux.moc"

// The Linux backend's connect and state stream with a system bus: a private
// bus on which this test plays NetworkManager's agent manager and signals,
// while nmcli answers from recorded output.
#include "await_task.h"
#include "fake_network_manager.h"
#include "nm_secret_agent.h"
#include "private_bus.h"
#include "private_file.h"
#include "zephyx_vpn_linux.h"

#include "platform/seams.h"

#include <QCoroSignal>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

using namespace zephyx;
using namespace std::chrono_literals;

// Runs whole connects and the state stream against a private bus and checks the order of commands,
// where the password may appear and how often the state is queried. The bus starts first, then its
// address goes into the environment, then the fake NetworkManager joins it; plugins come only
// after that. Command handlers double as probes: when "up" arrives, the connect is still in
// progress, so the handler can ask the secret agent what it holds at that moment. The polling test
// swaps in a runner whose commands finish only when told to.
Q_DECLARE_METATYPE(zephyx::ZephyxVpnState)

namespace {
constexpr auto kProfile = "auto.vpn.quarnixvpn";
constexpr auto kUuid = "0f6a1c2e-8d4b-4f3a-9c1e-5b7d2a6e4f10";
constexpr auto kOtherUuid = "7c9e2b1a-3f4d-4e5b-8a6c-1d2e3f4a5b6c";
constexpr auto kPassword = "pa ss'w\"ord;$(x)";
constexpr auto kCertificate = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----";
constexpr auto kConnected = "GENERAL.STATE: activated\nVPN.VPN-STATE: 5 - VPN connected\n";
constexpr auto kConnecting = "GENERAL.STATE: activating\nVPN.VPN-STATE: 3 - VPN connecting (prepare)\n";

qx::CommandResult ok(const QByteArray &out = {}, int exitCode = 0)
{
    qx::CommandResult r;
    r.started = true;
    r.exitCode = exitCode;
    r.stdOut = out;
    return r;
}

ConnectArgs args()
{
    return {"203.0.113.7", "alice@example.org", kPassword, "ignored on Linux", "9000", "vpn.example", kCertificate};
}

// The effective user's login name, as it appears in the profile's "user:" permission. getpwuid()
// returns a record in static storage, so the name is copied out at once.
QString userName() { return QString::fromLocal8Bit(getpwuid(geteuid())->pw_name); }

// Gives an empty string both for an empty file and for one that cannot be opened.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Asks the agent directly, without the bus, for the "vpn" secrets of a connection with this UUID.
// A missing level in the answer falls back to an empty value, so "no secret" comes out as an empty
// string and not as a failure.
QString secretFor(const NmSecretAgent &agent, const QString &uuid)
{
    const NmSettings connection{{"connection", QVariantMap{{"id", kProfile}, {"uuid", uuid}}}};
    return agent.secretsFor(connection, "vpn")
        .value("vpn")
        .value("secrets")
        .value<QMap<QString, QString>>()
        .value("password");
}

// Holds every command until the test releases it, to show what runs at once.
class GatedRunner final : public QObject, public qx::CommandRunner {
    Q_OBJECT
public:
    int running = 0;
    int mostRunning = 0;
    int started = 0;
    QByteArray answer;
    // The arguments are taken by value because the coroutine is suspended below and must not
    // depend on strings of its caller.
    QCoro::Task<qx::CommandResult> run(QString, QStringList) override
    {
        ++started;
        // Counts this command in and keeps the peak: two overlapping commands would leave
        // mostRunning at 2 even after both have ended.
        mostRunning = std::max(mostRunning, ++running);
        co_await qCoro(this, &GatedRunner::released);
        --running;
        // answer is read after the release, not at the start, so a test sets it before it emits
        // released().
        co_return ok(answer);
    }
Q_SIGNALS:
    // Wakes the commands waiting at that moment. An emit with none waiting is not remembered, so
    // tests check started first.
    void released();
};
} // namespace

class TestZephyxVpnLinuxConnect : public QObject {
    Q_OBJECT
    qx::test::PrivateBus m_bus;
    // Made in initTestCase() and not here, because it needs the address of a bus that is already
    // running.
    std::unique_ptr<qx::test::FakeNetworkManager> m_nm;
    qx::FakeCommandRunner m_runner;
    std::unique_ptr<ZephyxVpnLinuxPlugin> m_plugin;
    bool m_listed = false; // whether the listing shows our profile yet

    // nmcli over a NetworkManager that has our profile or gets it with
    // "add"; the command holding `failing` fails; `atUp` runs when the
    // profile is brought up.
    void answerLikeNmcli(bool profileExists, const QString &failing = {}, std::function<void()> atUp = {})
    {
        // Kept in a member because the listing has to change between two commands of the same
        // connect, once "add" has succeeded.
        m_listed = profileExists;
        // failing and atUp are copied into the handler, which is called long after this function
        // has returned.
        m_runner.setHandler([this, failing, atUp](const QString &, const QStringList &a) {
            if (a.contains("show"))
                return ok(m_listed ? QByteArray(kProfile) + ':' + kUuid + '\n' : QByteArray("Wired:1\n"));
            // Checked before "add" takes effect, so an add that fails leaves the profile out of
            // the listing. The listing itself is answered above and cannot be made to fail.
            if (!failing.isEmpty() && a.contains(failing))
                return ok({}, 2);
            if (a.contains("add"))
                m_listed = true;
            // Runs before the result is returned, so the plugin is still waiting for "up" while
            // atUp looks at it.
            if (a.contains("up") && atUp)
                atUp();
            return ok();
        });
    }

private slots:
    void initTestCase()
    {
        const QString error = m_bus.start();
        // A skip in initTestCase() skips all tests of the class, so a machine without a usable bus
        // does not report failures.
        if (!error.isEmpty())
            QSKIP(qPrintable(error));
        // Has to be set before the first plugin connects, as the process keeps its system bus
        // connection once it is open.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_bus.address().toUtf8());
        m_nm = std::make_unique<qx::test::FakeNetworkManager>(m_bus.address());
        QVERIFY(m_nm->ready());
        qx::seams::setCommandRunner(&m_runner);
    }
    void init()
    {
        m_runner.clearCalls();
        // A row that made the agent manager refuse must not spoil the next one.
        m_nm->manager.refuse = false;
        answerLikeNmcli(true);
        QFile::remove(certificateFilePath());
        // The new plugin is built before the assignment destroys the old one, so for a moment both
        // exist.
        m_plugin = std::make_unique<ZephyxVpnLinuxPlugin>();
        m_plugin->setProfileName(kProfile);
    }
    void cleanupTestCase()
    {
        // The plugin goes first, while the bus, the fake NetworkManager and the command runner it
        // uses are all still there.
        m_plugin.reset();
        m_nm.reset();
        qx::seams::setCommandRunner(nullptr);
    }

    void connectWritesAPrivateProfileAndHoldsThePasswordForIt_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("first connect adds the profile") << false;
        QTest::newRow("an existing profile becomes private too") << true;
    }
    void connectWritesAPrivateProfileAndHoldsThePasswordForIt()
    {
        QFETCH(bool, exists);
        QStringList heldAtUp;
        // Two lookups at "up": our UUID, then a foreign one. They show that the password is ready
        // in time and is tied to a single profile.
        answerLikeNmcli(exists, {}, [&] {
            heldAtUp << secretFor(*m_plugin->secretAgent(), kUuid) << secretFor(*m_plugin->secretAgent(), kOtherUuid);
        });
        qx::test::await(m_plugin->connectIkev2EAP(args()));

        const QString permissions = "user:" + userName();
        const QStringList list{"-t", "-f", "NAME,UUID", "connection", "show"};
        // A first connect makes five calls: list, add, list, modify, up. With an existing profile
        // there are three: list, modify, up. The second listing is needed because the later
        // commands address the profile by UUID, which is known only after the add.
        QList<QStringList> expected{list};
        if (!exists)
            expected << QStringList{"connection",
                                    "add",
                                    "type",
                                    "vpn",
                                    "vpn-type",
                                    "strongswan",
                                    "ifname",
                                    "*",
                                    "con-name",
                                    kProfile,
                                    "connection.permissions",
                                    permissions}
                     << list;
        // The whole vpn.data string is compared, so its items must keep their alphabetical order.
        // password-flags = 1 tells NetworkManager that an agent owns the password, so the profile
        // does not store it. The permissions are written here as well, which is what makes an
        // older profile private.
        expected << QStringList{"connection",
                                "modify",
                                "uuid",
                                kUuid,
                                "connection.permissions",
                                permissions,
                                "vpn.data",
                                "address = 203.0.113.7, certificate = " + certificateFilePath()
                                    + ", encap = yes, ipcomp = yes, method = eap, password-flags = 1, proposal = no, "
                                      "remote-identity = vpn.example, server-port = 9000, user = alice@example.org, "
                                      "virtual = yes",
                                "vpn.user-name",
                                "alice@example.org"}
                 << QStringList{"connection", "up", "uuid", kUuid};
        // Compared first, so the loop below cannot index past the recorded calls.
        QCOMPARE(m_runner.calls().size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(m_runner.calls()[i].program, QStringLiteral("nmcli"));
            QCOMPARE(m_runner.calls()[i].arguments, expected[i]);
            // Looks for the start of kPassword in each argument, because command lines can be read
            // by other processes.
            for (const QString &a : m_runner.calls()[i].arguments)
                QVERIFY2(!a.contains("pa ss"), qPrintable(a));
        }
        // The activation may take longer than an ordinary command.
        QVERIFY(m_runner.calls().last().options.timeout > qx::kDefaultCommandTimeout);
        // While NetworkManager brings the profile up, the agent answers for
        // its UUID only; afterwards it holds nothing.
        QCOMPARE(heldAtUp, QStringList({kPassword, QString()}));
        QVERIFY(!m_plugin->secretAgent()->holdsSecret());
        QCOMPARE(m_nm->manager.identifier, QStringLiteral("zephyx_vpn.quarnixvpn.secret_agent"));
    }
    // Whatever keeps the profile from being ours and current, or the
    // password from reaching NetworkManager, stops the connect before the
    // profile is brought up, with a sentence for the user.
    void connectStopsBeforeUp_data()
    {
        // failing names the argument of the command that is to fail. It is empty in the last row,
        // where all commands succeed and only the agent's registration is refused.
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("refuseAgent");
        QTest::addColumn<QString>("said");
        QTest::newRow("profile not added") << false << "add" << false << "did not save the VPN profile";
        QTest::newRow("settings not written") << true << "modify" << false << "did not save the VPN profile";
        QTest::newRow("agent refused") << true << "" << true << "password could not be handed";
    }
    void connectStopsBeforeUp()
    {
        QFETCH(bool, exists);
        QFETCH(QString, failing);
        QFETCH(bool, refuseAgent);
        QFETCH(QString, said);
        // Replaces the handler from init(), which lists the profile and lets everything succeed.
        answerLikeNmcli(exists, failing);
        m_nm->manager.refuse = refuseAgent;
        try {
            qx::test::await(m_plugin->connectIkev2EAP(args()));
            QFAIL("the connect went on");
        } catch (const TunnelUnavailable &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(said), e.what());
        }
        for (const auto &call : m_runner.calls())
            QVERIFY2(!call.arguments.contains("up"), qPrintable(call.arguments.join(' ')));
        // A connect that was stopped must not leave the password behind in the agent.
        QVERIFY(!m_plugin->secretAgent()->holdsSecret());
    }

    // NetworkManager that finds no agent of ours at activation has lost the
    // registration: the agent registers again and the profile goes up once
    // more. Other failures are not retried.
    void activationWithoutAgentRegistersAgain_data()
    {
        // ups is the number of activations expected: 2 where the text says that no agent answered,
        // 1 for another failure. The exit code is 4 in all rows, so only the text on stderr can
        // tell them apart.
        QTest::addColumn<QByteArray>("failure");
        QTest::addColumn<int>("ups");
        QTest::newRow("secrets not provided") << QByteArray("Error: Connection activation failed: Secrets were "
                                                            "required, but not provided\n")
                                              << 2;
        QTest::newRow("no agents") << QByteArray("Error: No agents were available for this request.\n") << 2;
        QTest::newRow("other failure") << QByteArray("Error: Connection activation failed: The VPN service "
                                                     "stopped unexpectedly\n")
                                       << 1;
    }
    void activationWithoutAgentRegistersAgain()
    {
        QFETCH(QByteArray, failure);
        QFETCH(int, ups);
        int upCalls = 0;
        QStringList heldAtUp;
        m_runner.setHandler([&](const QString &, const QStringList &a) {
            if (a.contains("show"))
                return ok(QByteArray(kProfile) + ':' + kUuid + '\n');
            if (!a.contains("up"))
                return ok();
            // Recorded before the attempt is counted or answered, so a first and a second "up"
            // both leave an entry.
            heldAtUp << secretFor(*m_plugin->secretAgent(), kUuid);
            // A second attempt succeeds, so a wrong third one would show in upCalls.
            if (++upCalls > 1)
                return ok();
            m_nm->manager.forget(); // NetworkManager no longer knows the agent
            qx::CommandResult r = ok({}, 4);
            r.stdErr = failure;
            return r;
        });
        // Not wrapped in a try: even in the row that is not retried, a failed activation ends the
        // connect without an exception, unlike the failures before "up".
        qx::test::await(m_plugin->connectIkev2EAP(args()));
        QCOMPARE(upCalls, ups);
        // The list holds kPassword ups times, so the password must still be there for the second
        // attempt and not be dropped after the first.
        QCOMPARE(heldAtUp, QStringList(ups, kPassword));
        // forget() emptied the list of agents. One entry afterwards proves a new registration, and
        // none proves that the other failure did not cause one.
        QCOMPARE(m_nm->manager.agents.size(), ups == 2 ? 1 : 0);
        QVERIFY(!m_plugin->secretAgent()->holdsSecret());
    }

    void certificateFileIsPrivateAndKeptWhenEqual()
    {
        const QString path = certificateFilePath();
        QVERIFY(path.startsWith(qx::seams::dataDir()));
        // The file must not lie directly in the temporary directory, which other users can usually
        // reach.
        QVERIFY(QFileInfo(path).absolutePath() != QFileInfo(qx::seams::tempDir()).absoluteFilePath());

        qx::test::await(m_plugin->connectIkev2EAP(args()));
        QCOMPARE(readAll(path), QLatin1String(kCertificate));
        // Qt reports the current user's rights in the 0x0f00 bits on top of the owner's. A file
        // with mode 0600 gives 0x6600, and the mask leaves 0x6000, which is ReadOwner |
        // WriteOwner.
        constexpr auto kOwnerGroupOther = 0xf0ff; // not the "current user" bits
        QCOMPARE(QFileInfo(path).permissions() & kOwnerGroupOther, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The directory is checked too: neither the group nor others may list it.
        QCOMPARE(QFileInfo(QFileInfo(path).absolutePath()).permissions()
                     & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());

        // Same certificate apart from surrounding white space: left alone.
        const QString padded = "\n  " + QLatin1String(kCertificate) + "\n\n";
        // Replaces the text through the backend's own helper, which returns true here because the
        // content differs.
        QVERIFY(writePrivateTextIfChanged(path, "other"));
        QFile f(path);
        // Written directly this time, since the padding has to reach the file exactly as it is.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(padded.toUtf8());
        f.close();
        qx::test::await(m_plugin->connectIkev2EAP(args()));
        // The padding is the proof: a rewrite would have left the bare certificate.
        QCOMPARE(readAll(path), padded);

        // Another certificate, or none: rewritten.
        ConnectArgs without = args();
        // Connecting without a certificate must clear the old one, or the profile would go on
        // pointing to it.
        without.certificate.reset();
        qx::test::await(m_plugin->connectIkev2EAP(without));
        QCOMPARE(readAll(path), QString());
    }

    // One state change comes as several signals, and signals keep coming
    // while a query runs: still only one query at a time, and one more
    // afterwards for what the running one may have missed.
    void onePollAtATime()
    {
        GatedRunner gated;
        qx::seams::setCommandRunner(&gated);
        // Set before listening starts. With an hour between polls, a further query within this
        // test can only come from a signal.
        m_plugin->setPollInterval(1h); // only a signal can end the wait between polls
        QList<ZephyxVpnState> events;
        {
            auto sub = m_plugin->onStateChanged().listen([&](ZephyxVpnState s) { events << s; });
            QVERIFY(m_plugin->listening());
            // The first query starts as part of subscribing, without waiting for a signal.
            QCOMPARE(gated.started, 1);
            for (uint state = 1; state <= 5; ++state)
                m_nm->sendVpnStateChanged(state);
            // Time for all five signals to cross the bus while the first query is still held.
            QTest::qWait(200);
            QCOMPARE(gated.started, 1);

            gated.answer = kConnecting;
            emit gated.released();
            // Five signals lead to one more query, not five: they only leave a note that another
            // look is needed.
            QTRY_COMPARE(gated.started, 2); // the signals asked again
            emit gated.released();
            // Both queries answered "connecting" and both were reported, so equal states in a row
            // are not merged.
            QTRY_COMPARE(events.size(), 2);
            QTest::qWait(100);
            QCOMPARE(gated.started, 2); // connecting: waiting for the next look

            gated.answer = kConnected;
            // Arrives while no query is running, so it has to start one at once and not wait out
            // the hour.
            m_nm->sendVpnStateChanged(5); // cuts the wait short
            QTRY_COMPARE(gated.started, 3);
            emit gated.released();
            QTRY_COMPARE(events, QList<ZephyxVpnState>({ZephyxVpnState::connecting, ZephyxVpnState::connecting,
                                                        ZephyxVpnState::connected}));
            QTest::qWait(100);
            // Being connected starts no further query by itself.
            QCOMPARE(gated.started, 3);
            // The peak over the whole test, so even a brief overlap would show.
            QCOMPARE(gated.mostRunning, 1);
        }
        // The subscription ended with the block above, and listening has to stop with it.
        QVERIFY(!m_plugin->listening());
        // gated is a local object, so the shared runner is put back before it goes away.
        qx::seams::setCommandRunner(&m_runner);
    }
};

// The main() made here runs an event loop without a display; bus signals, coroutines and the
// qWait() calls above depend on it.
QTEST_GUILESS_MAIN(TestZephyxVpnLinuxConnect)
#include "tst_zephyx_vpn_linux_connect.moc"

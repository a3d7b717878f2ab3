// The Linux backend's state stream with a system bus: a private bus on
// which this test plays NetworkManager's signals, while nmcli answers from
// recorded output.
#include "fake_network_manager.h"
#include "private_bus.h"
#include "zephyx_vpn_linux.h"

#include "platform/seams.h"

#include <QCoroSignal>
#include <QTest>

using namespace zephyx;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(zephyx::ZephyxVpnState)

namespace {
constexpr auto kProfile = "auto.vpn.quarnixvpn";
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

// Holds every command until the test releases it, to show what runs at once.
class GatedRunner final : public QObject, public qx::CommandRunner {
    Q_OBJECT
public:
    int running = 0;
    int mostRunning = 0;
    int started = 0;
    QByteArray answer;
    QCoro::Task<qx::CommandResult> run(QString, QStringList) override
    {
        ++started;
        mostRunning = std::max(mostRunning, ++running);
        co_await qCoro(this, &GatedRunner::released);
        --running;
        co_return ok(answer);
    }
Q_SIGNALS:
    void released();
};
} // namespace

class TestZephyxVpnLinuxConnect : public QObject {
    Q_OBJECT
    qx::test::PrivateBus m_bus;
    std::unique_ptr<qx::test::FakeNetworkManager> m_nm;
    qx::FakeCommandRunner m_runner;
    std::unique_ptr<ZephyxVpnLinuxPlugin> m_plugin;

private slots:
    void initTestCase()
    {
        const QString error = m_bus.start();
        if (!error.isEmpty())
            QSKIP(qPrintable(error));
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_bus.address().toUtf8());
        m_nm = std::make_unique<qx::test::FakeNetworkManager>(m_bus.address());
        QVERIFY(m_nm->ready());
        qx::seams::setCommandRunner(&m_runner);
    }
    void init()
    {
        m_runner.clearCalls();
        m_plugin = std::make_unique<ZephyxVpnLinuxPlugin>();
        m_plugin->setProfileName(kProfile);
    }
    void cleanupTestCase()
    {
        m_plugin.reset();
        m_nm.reset();
        qx::seams::setCommandRunner(nullptr);
    }

    // One state change comes as several signals, and signals keep coming
    // while a query runs: still only one query at a time, and one more
    // afterwards for what the running one may have missed.
    void onePollAtATime()
    {
        GatedRunner gated;
        qx::seams::setCommandRunner(&gated);
        m_plugin->setPollInterval(1h); // only a signal can end the wait between polls
        QList<ZephyxVpnState> events;
        {
            auto sub = m_plugin->onStateChanged().listen([&](ZephyxVpnState s) { events << s; });
            QVERIFY(m_plugin->listening());
            QCOMPARE(gated.started, 1);
            for (uint state = 1; state <= 5; ++state)
                m_nm->sendVpnStateChanged(state);
            QTest::qWait(200);
            QCOMPARE(gated.started, 1);

            gated.answer = kConnecting;
            emit gated.released();
            QTRY_COMPARE(gated.started, 2); // the signals asked again
            emit gated.released();
            QTRY_COMPARE(events.size(), 2);
            QTest::qWait(100);
            QCOMPARE(gated.started, 2); // connecting: waiting for the next look

            gated.answer = kConnected;
            m_nm->sendVpnStateChanged(5); // cuts the wait short
            QTRY_COMPARE(gated.started, 3);
            emit gated.released();
            QTRY_COMPARE(events, QList<ZephyxVpnState>({ZephyxVpnState::connecting, ZephyxVpnState::connecting,
                                                        ZephyxVpnState::connected}));
            QTest::qWait(100);
            QCOMPARE(gated.started, 3);
            QCOMPARE(gated.mostRunning, 1);
        }
        QVERIFY(!m_plugin->listening());
        qx::seams::setCommandRunner(&m_runner);
    }
};

QTEST_GUILESS_MAIN(TestZephyxVpnLinuxConnect)
#include "tst_zephyx_vpn_linux_connect.moc"

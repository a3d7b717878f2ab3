// Drives the client's real Linux VPN backend against the responder that
// e2e_tunnel.sh sets up, and says PASS or FAIL for every check.
//
// e2e_tunnel_driver <server> <port> <user> <remote-id> <ca-file> <inner-address> <responder-pid> <prefs-dir>
// The VPN password comes on standard input, never as an argument.
#include "platform/preference_store.h"
#include "platform/seams.h"
#include "zephyx_vpn.h"
#include "zephyx_vpn_linux.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QTimer>
#include <QFile>
#include <QPointer>
#include <QTextStream>
#include <QCoroTimer>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

using namespace zephyx;
using namespace std::chrono_literals;

namespace {
constexpr auto kTunnelTimeout = 20s;
constexpr auto kConnectingTimeout = 15s;
constexpr auto kStep = 50ms;

QElapsedTimer g_clock;
int g_failures = 0;

void say(const QString &line)
{
    std::printf("[%7.3fs] %s\n", g_clock.nsecsElapsed() / 1e9, line.toUtf8().constData());
    std::fflush(stdout);
}
void check(bool ok, const QString &what)
{
    say((ok ? QStringLiteral("PASS: ") : QStringLiteral("FAIL: ")) + what);
    if (!ok)
        ++g_failures;
}

// Reads every process's command line over and over while the client runs.
class CommandLineWatch {
public:
    static constexpr std::chrono::milliseconds kInterval{25};
    explicit CommandLineWatch(QByteArray secret) : m_secret(std::move(secret))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { scan(); });
        m_timer.start(kInterval);
        scan();
    }
    void scan()
    {
        ++m_scans;
        const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &pid : pids) {
            if (!pid.front().isDigit())
                continue;
            QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            m_seen.insert(pid);
            const QByteArray cmdline = f.readAll();
            if (cmdline.contains(m_secret))
                m_leaks << pid + QLatin1Char(' ') + QString::fromUtf8(cmdline).replace(QChar(0), QChar(' ')).left(40);
        }
    }
    int scans() const { return m_scans; }
    qsizetype processes() const { return m_seen.size(); }
    const QStringList &leaks() const { return m_leaks; }

private:
    QByteArray m_secret;
    QTimer m_timer;
    int m_scans = 0;
    QSet<QString> m_seen;
    QStringList m_leaks;
};

struct Recorder {
    QList<ZephyxVpnState> states;
    bool seenSince(qsizetype from, ZephyxVpnState s) const { return states.indexOf(s, from) >= 0; }
};

QCoro::Task<bool> waitForEvent(const Recorder *r, qsizetype from, ZephyxVpnState s, std::chrono::milliseconds limit)
{
    QElapsedTimer t;
    t.start();
    while (!r->seenSince(from, s)) {
        if (std::chrono::milliseconds(t.elapsed()) > limit)
            co_return false;
        co_await QCoro::sleepFor(kStep);
    }
    co_return true;
}

QCoro::Task<bool> ping(QString address)
{
    const QStringList arguments{QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-i"), QStringLiteral("0.2"),
                                QStringLiteral("-W"), QStringLiteral("2"), address};
    const qx::CommandResult r = co_await qx::seams::commandRunner().run(QStringLiteral("ping"), arguments);
    co_return r.started && r.exitCode == 0;
}

QCoro::Task<int> run(QStringList a, QString password)
{
    const QString server = a[1], port = a[2], user = a[3], remoteId = a[4], caFile = a[5], inner = a[6];
    const pid_t responder = pid_t(a[7].toLongLong());
    const QString prefsDir = a[8];
    qx::PreferenceStore preferences(prefsDir);
    // What the connection controller stores for every event, under its key.
    const QString stateKey = QStringLiteral("zephyxVpnState");
    auto storedState = [&] {
        preferences.flush();
        return qx::PreferenceStore(prefsDir).string(stateKey);
    };

    QFile caText(caFile);
    if (!caText.open(QIODevice::ReadOnly)) {
        check(false, QStringLiteral("read the test CA"));
        co_return 1;
    }
    ConnectArgs args{server, user, password, QStringLiteral("e2e (XX 192.*.*.2)"), port, remoteId,
                     QString::fromUtf8(caText.readAll())};

    CommandLineWatch watch(password.toUtf8());
    registerPlatformBackend();
    auto *linux = dynamic_cast<ZephyxVpnLinuxPlugin *>(&platformInstance());
    check(linux != nullptr, QStringLiteral("the Linux backend is in the platform slot"));
    if (!linux)
        co_return 1;
    say(QStringLiteral("profile ") + linux->profileName());

    check(co_await ZephyxVpn::prepared(), QStringLiteral("prepared is true"));

    Recorder recorder;
    auto subscription = ZephyxVpn::onStateChanged().listen([&](ZephyxVpnState s) {
        recorder.states << s;
        preferences.setValue(stateKey, textForm(s));
        say(QStringLiteral("state event: ") + name(s));
    });
    check(linux->listening(), QStringLiteral("listening to NetworkManager on the system bus"));

    // 1. Up.
    QElapsedTimer step;
    step.start();
    qsizetype mark = recorder.states.size();
    co_await ZephyxVpn::connectIkev2EAP(args);
    const bool up = co_await waitForEvent(&recorder, mark, ZephyxVpnState::connected, kTunnelTimeout);
    check(up, QStringLiteral("connect reaches connected on the state stream in %1 ms").arg(step.elapsed()));
    const QString stored = storedState();
    check(stored == textForm(ZephyxVpnState::connected), QStringLiteral("stored state is ") + stored);
    check(co_await ZephyxVpn::currentState() == ZephyxVpnState::connected, QStringLiteral("currentState says connected"));
    step.restart();
    check(co_await ping(inner), QStringLiteral("traffic to %1 passes through the tunnel (%2 ms)").arg(inner).arg(step.elapsed()));

    // 2. Down.
    step.restart();
    mark = recorder.states.size();
    co_await ZephyxVpn::disconnect();
    check(co_await waitForEvent(&recorder, mark, ZephyxVpnState::disconnected, kTunnelTimeout),
          QStringLiteral("disconnect emits disconnected in %1 ms").arg(step.elapsed()));
    check(!(co_await ping(inner)), QStringLiteral("%1 unreachable after disconnect").arg(inner));

    // 3. Connecting, seen while the responder is paused.
    step.restart();
    mark = recorder.states.size();
    ::kill(responder, SIGSTOP);
    QCoro::Task<> pending = ZephyxVpn::connectIkev2EAP(args);
    bool connecting = false;
    while (!connecting && std::chrono::milliseconds(step.elapsed()) < kConnectingTimeout) {
        connecting = co_await ZephyxVpn::currentState() == ZephyxVpnState::connecting;
        if (!connecting)
            co_await QCoro::sleepFor(kStep);
    }
    check(connecting, QStringLiteral("currentState says connecting while the responder is paused (%1 ms)").arg(step.elapsed()));
    check(co_await waitForEvent(&recorder, mark, ZephyxVpnState::connecting, 3s),
          QStringLiteral("the state stream says connecting"));
    ::kill(responder, SIGCONT);
    co_await pending;
    check(co_await waitForEvent(&recorder, mark, ZephyxVpnState::connected, kTunnelTimeout),
          QStringLiteral("connected after the responder resumed (%1 ms in all)").arg(step.elapsed()));
    mark = recorder.states.size();
    co_await ZephyxVpn::disconnect();
    check(co_await waitForEvent(&recorder, mark, ZephyxVpnState::disconnected, kTunnelTimeout),
          QStringLiteral("disconnected again"));

    // 4. Wrong password.
    step.restart();
    mark = recorder.states.size();
    ConnectArgs wrong = args;
    wrong.password = password + QStringLiteral("-wrong");
    co_await ZephyxVpn::connectIkev2EAP(wrong);
    ZephyxVpnState settled = co_await ZephyxVpn::currentState();
    while (settled == ZephyxVpnState::connecting && std::chrono::milliseconds(step.elapsed()) < kTunnelTimeout) {
        co_await QCoro::sleepFor(kStep);
        settled = co_await ZephyxVpn::currentState();
    }
    co_await QCoro::sleepFor(300ms); // let late events arrive
    check(settled != ZephyxVpnState::connected && !recorder.seenSince(mark, ZephyxVpnState::connected)
              && storedState() != textForm(ZephyxVpnState::connected),
          QStringLiteral("a wrong password ends %1, not connected (%2 ms)").arg(name(settled)).arg(step.elapsed()));
    check(co_await ZephyxVpn::charonErrorState() == CharonErrorState::NO_ERROR, QStringLiteral("charonErrorState is NO_ERROR"));

    subscription.cancel();
    check(!linux->listening(), QStringLiteral("the last listener closes the NetworkManager client"));
    co_await ZephyxVpn::disconnect();
    watch.scan();
    check(watch.leaks().isEmpty(), QStringLiteral("the password was on no process's command line (%1 scans, %2 processes)")
                                       .arg(watch.scans()).arg(watch.processes()));
    for (const QString &leak : watch.leaks())
        say(QStringLiteral("  on the command line of pid ") + leak);
    say(QStringLiteral("driver done, %1 failure(s)").arg(g_failures));
    co_return g_failures == 0 ? 0 : 1;
}

QCoro::Task<> runAndQuit(QStringList arguments, QString password)
{
    const int code = co_await run(arguments, password);
    QCoreApplication::exit(code);
}
} // namespace

int main(int argc, char *argv[])
{
    g_clock.start();
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 9) {
        std::fprintf(stderr, "usage: %s server port user remote-id ca-file inner-address responder-pid prefs-dir < password\n",
                     argv[0]);
        return 2;
    }
    std::string password;
    std::getline(std::cin, password);
    runAndQuit(arguments, QString::fromStdString(password));
    return app.exec();
}

// Drives the real tunnel that e2e_tunnel.sh sets up the way the application
// does: the connect control's command (toggleVpn) on the model, the Linux
// backend in the plugin slot, and the tunnel event reactions handing every
// state to the model. Says PASS or FAIL for every check.
//
// e2e_tunnel_driver <server> <port> <user> <remote-id> <ca-file> <inner-address> <responder-pid> <prefs-dir>
// The VPN password comes on standard input, never as an argument.
#include "e2e_checks.h"

#include "model/app_globals.h"
#include "model/data_model.h"
#include "model/tunnel_reactions.h"
#include "nm_secret_agent.h"
#include "platform/preference_store.h"
#include "platform/seams.h"
#include "zephyx_vpn.h"
#include "zephyx_vpn_linux.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>

#include <csignal>
#include <iostream>
#include <memory>
#include <string>

using namespace std::chrono_literals;
using e2e::check;
using e2e::say;
using e2e::waitUntil;
using zephyx::ZephyxVpn;
using zephyx::ZephyxVpnState;

namespace {
constexpr auto kTunnelTimeout = 20s;
constexpr auto kConnectingTimeout = 15s;
// From the event on the stream to the model's stored state.
constexpr auto kHandOver = 2s;
// Events of polls still under way when a state is checked.
constexpr auto kLateEvents = 300ms;
constexpr auto kSettlePoll = 50ms;
// Nothing listens here: the model's reports to the service are refused at once.
constexpr auto kUnreachableServiceHost = "127.0.0.1:9";
constexpr auto kOtherRecentNode = "192.0.2.99";

// Runs the four steps in order on one model and one stream; each begins from the state the step
// before left, so they cannot be reordered. A failed check is only counted and the run goes on,
// except when the CA file cannot be read or the Linux backend is lacking, where it ends early.
// Gives 0 when no check failed, otherwise 1. The arguments are taken by value because the
// coroutine outlives the call that starts it.
QCoro::Task<int> run(QStringList a, QString password)
{
    const QString server = a[1], port = a[2], user = a[3], remoteId = a[4], caFile = a[5], inner = a[6];
    const pid_t responder = pid_t(a[7].toLongLong());
    const QString prefsDir = a[8];

    QFile caText(caFile);
    if (!caText.open(QIODevice::ReadOnly)) {
        check(false, QStringLiteral("read the test CA"));
        co_return 1;
    }

    // The application's set-up: platform, build settings, package, backend.
    qx::seams::setPlatform(qx::OsPlatform::Linux);
    QString settingsError;
    qx::seams::setBuildSettings(qx::BuildSettings::withOverrides(
        QJsonObject{{QStringLiteral("service_host"), QLatin1String(kUnreachableServiceHost)}}, &settingsError));
    check(settingsError.isEmpty(),
          QStringLiteral("service host set to %1 %2").arg(kUnreachableServiceHost, settingsError));
    qx::globals().packageInfo = qx::buildPackageInfo();

    // Starts before the backend is registered, so the scans cover the whole life of the tunnel.
    // The timer ticks only while this coroutine is suspended in a co_await.
    e2e::CommandLineWatch watch(password.toUtf8());
    zephyx::registerPlatformBackend();
    // The cast gives null when another backend holds the slot; the later checks need the Linux
    // class for listening() and secretAgent().
    auto *linux = dynamic_cast<zephyx::ZephyxVpnLinuxPlugin *>(&zephyx::platformInstance());
    check(linux != nullptr, QStringLiteral("the Linux backend is in the platform slot"));
    if (!linux)
        co_return 1;
    say(QStringLiteral("profile ") + linux->profileName());

    // The model over the test's preference directory, holding what a signed-in
    // account with a selected node holds.
    qx::PreferenceStore preferences(prefsDir);
    // Held by pointer so that the model can be destroyed before the end of the run, ahead of the
    // last listener check.
    auto model = std::make_unique<qx::DataModel>(&preferences, nullptr, zephyx::platformInstance());
    model->setCaCertificates(QString::fromUtf8(caText.readAll()), model->legacyCaCertificate());
    const QJsonObject node{
        {QStringLiteral("nasname"), server},
        {QStringLiteral("port"), port},
        {QStringLiteral("serverid"), remoteId},
        {QStringLiteral("group"), QStringLiteral("e2e")},
        {QStringLiteral("country"), QJsonObject{{QStringLiteral("code"), QStringLiteral("XX")},
                                                {QStringLiteral("name"), QStringLiteral("Testland")}}}};
    model->setSelectedItem(node);
    // Seeds the recent nodes with another entry, so that step 1 can tell an insertion at the front
    // from an append: the list must become the server, then 192.0.2.99.
    model->setNodeLatest(QJsonArray{QJsonObject{{QStringLiteral("nasname"), QLatin1String(kOtherRecentNode)}}});
    const QJsonObject account{{QStringLiteral("username"), user},
                              {QStringLiteral("vpnpassword"), password},
                              {QStringLiteral("email"), QStringLiteral("e2e-user@e2e.test")}};
    model->setUserInfo(account);
    model->setUserJWT(QJsonObject{{QStringLiteral("access_token"), QStringLiteral("e2e-access-token")}});
    // The stored state as a restarted client would read it.
    auto storedState = [&] {
        // Flushing first and then opening a second store on the same directory reads what was
        // written out, not what the model's own store holds in memory.
        preferences.flush();
        return qx::PreferenceStore(prefsDir).string(QStringLiteral("zephyxVpnState"));
    };
    // Makes a condition for waitUntil. The state is copied because the parameter is gone by the
    // time the condition runs; the model is taken by reference, so a condition must not be run
    // after model.reset().
    auto modelIs = [&](ZephyxVpnState s) { return [&model, s] { return model->zephyxVpnState() == s; }; };

    check(co_await ZephyxVpn::prepared(), QStringLiteral("prepared is true"));

    qx::TunnelReactions reactions(model.get());
    // Must come before the first toggleVpn: the reactions carry events from the stream to the
    // model, and the waits on the model rely on them.
    reactions.attach();
    e2e::Recorder recorder;
    // A second listener beside the reactions, so a check can tell an event that never came from
    // one that came but was not handed over.
    auto subscription = ZephyxVpn::onStateChanged().listen([&](ZephyxVpnState s) {
        recorder.states << s;
        say(QStringLiteral("state event: ") + zephyx::name(s));
    });
    check(linux->listening(), QStringLiteral("listening to NetworkManager on the system bus"));

    // 1. Up.
    QElapsedTimer step;
    step.start();
    // Taken before the toggle, since events may arrive while it is awaited. seenSince searches
    // from this index: with 3 events recorded, the mark is 3 and only the fourth and later ones
    // count.
    qsizetype mark = recorder.states.size();
    const QDateTime before = QDateTime::currentDateTime();
    co_await model->toggleVpn();
    const bool up =
        co_await waitUntil([&] { return recorder.seenSince(mark, ZephyxVpnState::connected); }, kTunnelTimeout);
    check(up, QStringLiteral("toggleVpn: connected arrives on the state stream in %1 ms").arg(step.elapsed()));
    const bool handedOver = co_await waitUntil(modelIs(ZephyxVpnState::connected), kHandOver);
    check(handedOver,
          QStringLiteral("the reactions hand it over: zephyxVpnState is connected (%1 ms)").arg(step.elapsed()));
    const QString stored = storedState();
    check(stored == zephyx::textForm(ZephyxVpnState::connected), QStringLiteral("stored state is ") + stored);
    const auto since = model->lasttimeConnected();
    // One second of slack on both sides: if the step began at 12:00:05.600, a stored 12:00:05.000
    // still passes, as the lower bound is 12:00:04.600.
    check(since && *since >= before.addSecs(-1) && *since <= QDateTime::currentDateTime().addSecs(1),
          QStringLiteral("lasttimeConnected is ")
              + (since ? since->toString(Qt::ISODateWithMs) : QStringLiteral("unset")));
    const QJsonArray latest = model->nodeLatest();
    check(latest.size() == 2 && latest[0].toObject().value(QStringLiteral("nasname")).toString() == server
              && latest[1].toObject().value(QStringLiteral("nasname")).toString() == QLatin1String(kOtherRecentNode),
          QStringLiteral("the node is at the front of nodeLatest (%1 entries)").arg(latest.size()));
    check(co_await ZephyxVpn::currentState() == ZephyxVpnState::connected,
          QStringLiteral("currentState says connected"));
    const bool letGo = co_await waitUntil([&] { return !linux->secretAgent()->holdsSecret(); }, kHandOver);
    check(letGo, QStringLiteral("once up, the secret agent holds the password no more"));
    step.restart();
    const bool passes = co_await e2e::ping(inner);
    check(passes, QStringLiteral("traffic to %1 passes through the tunnel (%2 ms)").arg(inner).arg(step.elapsed()));

    // 2. Down.
    step.restart();
    mark = recorder.states.size();
    co_await model->toggleVpn();
    const bool down =
        co_await waitUntil([&] { return recorder.seenSince(mark, ZephyxVpnState::disconnected); }, kTunnelTimeout);
    check(down, QStringLiteral("toggleVpn again: disconnected on the state stream in %1 ms").arg(step.elapsed()));
    const bool storedDown = co_await waitUntil(modelIs(ZephyxVpnState::disconnected), kHandOver);
    check(storedDown && storedState() == zephyx::textForm(ZephyxVpnState::disconnected),
          QStringLiteral("stored state is disconnected (%1 ms)").arg(step.elapsed()));
    check(!(co_await e2e::ping(inner)), QStringLiteral("%1 unreachable after disconnect").arg(inner));

    // 3. Connecting, seen while the responder is paused.
    step.restart();
    // A stopped process keeps its sockets but answers nothing, so the attempt stays at connecting
    // long enough to be observed. The checks up to SIGCONT must run during that pause.
    mark = recorder.states.size();
    ::kill(responder, SIGSTOP);
    co_await model->toggleVpn();
    // Apart, not `co_await waitUntil(...) && storedState() == ...`: g++ 12
    // makes that false although both sides hold.
    const bool connecting = co_await waitUntil(modelIs(ZephyxVpnState::connecting), kConnectingTimeout);
    const QString storedConnecting = storedState();
    check(connecting && storedConnecting == zephyx::textForm(ZephyxVpnState::connecting),
          QStringLiteral("stored state is %1 while the responder is paused (model: %2, %3 ms)")
              .arg(storedConnecting, zephyx::name(model->zephyxVpnState()))
              .arg(step.elapsed()));
    check(recorder.seenSince(mark, ZephyxVpnState::connecting), QStringLiteral("the state stream says connecting"));
    check(co_await ZephyxVpn::currentState() == ZephyxVpnState::connecting,
          QStringLiteral("currentState says connecting"));
    ::kill(responder, SIGCONT);
    const bool resumed = co_await waitUntil(modelIs(ZephyxVpnState::connected), kTunnelTimeout);
    check(resumed,
          QStringLiteral("stored state is connected after the responder resumed (%1 ms in all)").arg(step.elapsed()));
    step.restart();
    co_await model->toggleVpn();
    const bool downAgain = co_await waitUntil(modelIs(ZephyxVpnState::disconnected), kTunnelTimeout);
    check(downAgain, QStringLiteral("toggleVpn: stored state is disconnected again (%1 ms)").arg(step.elapsed()));

    // 4. Wrong password: the attempt shows as connecting, then ends.
    step.restart();
    // Used twice: to wait for the attempt's start, and at the end to show that connected never
    // came since this point.
    mark = recorder.states.size();
    QJsonObject wrongAccount = account;
    // The wrong password contains the right one (abc becomes abc-wrong), so the command line watch
    // would notice this one too.
    wrongAccount.insert(QStringLiteral("vpnpassword"), password + QStringLiteral("-wrong"));
    model->setUserInfo(wrongAccount);
    co_await model->toggleVpn();
    const bool attempted =
        co_await waitUntil([&] { return recorder.seenSince(mark, ZephyxVpnState::connecting); }, kConnectingTimeout);
    check(attempted, QStringLiteral("a wrong password: the attempt starts, connecting on the state stream (%1 ms)")
                         .arg(step.elapsed()));
    // A loop of its own, because waitUntil takes a plain condition and currentState has to be
    // awaited. Plugin and model must both leave connecting, as the model follows through the event
    // stream. The limit counts from the restart of the step: 3 s spent waiting for the start leave
    // 17 s here.
    ZephyxVpnState plugin = co_await ZephyxVpn::currentState();
    while ((plugin == ZephyxVpnState::connecting || model->zephyxVpnState() == ZephyxVpnState::connecting)
           && std::chrono::milliseconds(step.elapsed()) < kTunnelTimeout) {
        co_await QCoro::sleepFor(kSettlePoll);
        plugin = co_await ZephyxVpn::currentState();
    }
    const bool ended = plugin != ZephyxVpnState::connecting && model->zephyxVpnState() != ZephyxVpnState::connecting;
    // Read before the pause, which would otherwise add 300 ms to the reported time.
    const qint64 endedAfter = step.elapsed();
    co_await QCoro::sleepFor(kLateEvents);
    const ZephyxVpnState settled = model->zephyxVpnState();
    // Without the test of attempted, an attempt that never began would pass as one that ended.
    // Connected is ruled out in three places: the model, the stream since the mark, and the stored
    // preferences.
    check(attempted && ended && settled != ZephyxVpnState::connected
              && !recorder.seenSince(mark, ZephyxVpnState::connected)
              && storedState() != zephyx::textForm(ZephyxVpnState::connected),
          QStringLiteral("the attempt ended within %1 s after %2 ms, stored state %3, not connected")
              .arg(std::chrono::duration_cast<std::chrono::seconds>(kTunnelTimeout).count())
              .arg(endedAfter)
              .arg(zephyx::name(settled)));
    const bool dropped = co_await waitUntil([&] { return !linux->secretAgent()->holdsSecret(); }, kHandOver);
    check(dropped, QStringLiteral("the secret agent let go of the password once the attempt had ended"));
    const auto pluginError = co_await ZephyxVpn::charonErrorState();
    check(pluginError == zephyx::CharonErrorState::NO_ERROR
              && model->charonErrorState() == zephyx::CharonErrorState::NO_ERROR,
          QStringLiteral("charonErrorState is NO_ERROR, in the plugin and stored"));
    // toggleVpn works as a switch, so it is called only when the VPN is on; otherwise it would
    // start a new attempt.
    if (model->isVpnOn())
        co_await model->toggleVpn();

    // The order matters: the reactions were given a plain pointer to the model, so they are
    // detached before it is destroyed, and the listeners set up here must be gone before the check
    // that the backend has stopped listening.
    subscription.cancel();
    reactions.detach();
    model.reset();
    check(!linux->listening(), QStringLiteral("the last listener closes the NetworkManager client"));
    watch.scan();
    check(watch.leaks().isEmpty(),
          QStringLiteral("the password was on no process's command line (%1 scans, %2 processes)")
              .arg(watch.scans())
              .arg(watch.processes()));
    for (const QString &leak : watch.leaks())
        say(QStringLiteral("  on the command line of pid ") + leak);
    say(QStringLiteral("driver done, %1 failure(s)").arg(e2e::failures()));
    co_return e2e::failures() == 0 ? 0 : 1;
}

// Turns the result into the exit code of the process by ending the event loop that main enters.
QCoro::Task<> runAndQuit(QStringList arguments, QString password)
{
    const int code = co_await run(arguments, password);
    QCoreApplication::exit(code);
}
} // namespace

int main(int argc, char *argv[])
{
    e2e::startClock();
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // The program name plus eight arguments. Exit code 2 marks wrong usage, as run gives 0 or 1.
    if (arguments.size() != 9) {
        std::fprintf(stderr,
                     "usage: %s server port user remote-id ca-file inner-address responder-pid prefs-dir < password\n",
                     argv[0]);
        return 2;
    }
    std::string password;
    std::getline(std::cin, password);
    runAndQuit(arguments, QString::fromStdString(password));
    return app.exec();
}

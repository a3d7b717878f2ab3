/*
 * Drives qx::LatencyProbe over a scripted network, so that every reply, loss and refusal happens
 * on cue. ScriptedProbe installs an opener that builds a ScriptedTransport for each method it does
 * not refuse; the transport looks up the Act of the target address and emits the matching signal,
 * and ProbeRecorder collects what the probe reports. Scripts must be filled in before start(),
 * because the opener hands them to the transport when the probe opens it. The ping command tests
 * put their own runner into the command seam instead, and cleanup() takes it out again.
 */
#include "probe_fixture.h"

#include "platform/latency_probe_command.h"
#include "platform/seams.h"

#include <QCoroTimer>

#include <limits>
#include <set>

using namespace std::chrono_literals;
using qx::EchoTransport;
using qx::Ipv4;
using qx::PingError;
using qx::PingMethod;

namespace {

// What the scripted network does with the echo request to one address.
enum class Act {
    Answer,      // replies on a later event-loop turn
    AnswerNow,   // replies from inside send()
    Stray,       // replies with the wrong sequence and from the wrong address first, then twice rightly
    Unreachable, // an ICMP error comes back
    Silent,      // nothing comes back
    LateAnswer,  // replies 50 ms after the reply time-out
    SendFails,   // the request cannot be sent
};

// send() settles busy, failed or sent at once, and the answer follows as a signal. The delayed
// answers use the transport as timer context, so destroying it cancels those still pending.
class ScriptedTransport final : public EchoTransport {
public:
    explicit ScriptedTransport(PingMethod method, std::chrono::milliseconds timeout)
        : m_method(method)
        , m_timeout(timeout)
    {
    }

    // An address without an entry answers normally on a later turn.
    std::map<Ipv4, Act> acts;
    // Time carried by the right reply. The stray and duplicate ones carry 1, 2 and 3, so a test
    // can tell which reply the probe took.
    qint64 rttUs = 1234;
    int busyEvery = 0;                           // every n-th send attempt reports Busy
    QList<QPair<Ipv4, quint16>> *sent = nullptr; // outlives the transport

    PingMethod method() const override { return m_method; }
    SendResult send(Ipv4 to, quint16 seq) override
    {
        // Attempts are counted, not requests: with 3, attempts 3, 6 and 9 are busy and a retry
        // counts as a new attempt. A value of 1 would never let anything through.
        if (busyEvery > 0 && ++m_attempts % busyEvery == 0) {
            // Comes a millisecond later, so that the caller has seen Busy before it is told to try
            // again.
            QTimer::singleShot(1, this, [this] { emit writable(); });
            return {SendStatus::Busy};
        }
        const auto it = acts.find(to);
        const Act act = it == acts.end() ? Act::Answer : it->second;
        if (act == Act::SendFails)
            return {SendStatus::Failed, PingError::SendFailed, QStringLiteral("scripted")};
        // Sits after the busy and failed exits, so the list holds just the requests that went out.
        // The opener must have set the pointer by now.
        sent->append({to, seq});
        const qint64 rtt = rttUs;
        switch (act) {
        // The probe hears the reply before it knows the result of send(), so it must be ready for
        // the answer before it makes the call.
        case Act::AnswerNow: emit echoReplied(to, seq, 0, rtt); break;
        case Act::Answer: QTimer::singleShot(0, this, [=, this] { emit echoReplied(to, seq, 0, rtt); }); break;
        case Act::Stray:
            QTimer::singleShot(0, this, [=, this] {
                // Right address with the sequence off by 100, then the neighbouring address with
                // the right sequence. A probe that matched on only one of the two would accept a
                // wrong reply or the false failure.
                emit echoReplied(to, quint16(seq + 100), 0, 1);
                emit echoReplied(to + 1, seq, 0, 2);
                emit echoFailed(to + 1, seq, PingError::Unreachable);
                emit echoReplied(to, seq, 0, rtt);
                emit echoReplied(to, seq, 0, 3);
            });
            break;
        case Act::Unreachable:
            QTimer::singleShot(0, this, [=, this] { emit echoFailed(to, seq, PingError::Unreachable); });
            break;
        case Act::LateAnswer:
            // Counts from the send: with a 200 ms time-out the answer is due after 250 ms.
            QTimer::singleShot(m_timeout + 50ms, this, [=, this] { emit echoReplied(to, seq, 0, rtt); });
            break;
        // SendFails has already returned above; it is listed so that the switch names every Act.
        case Act::Silent:
        case Act::SendFails: break;
        }
        return {SendStatus::Sent};
    }

private:
    PingMethod m_method;
    std::chrono::milliseconds m_timeout;
    int m_attempts = 0;
};

// A probe whose transports are scripted; `refused` methods cannot be opened.
struct ScriptedProbe {
    // Must stay ahead of recorder, whose constructor takes it by reference and connects to its
    // signals.
    qx::LatencyProbe probe;
    ProbeRecorder recorder{probe};
    std::set<PingMethod> refused;
    // One entry for each call of the opener, refused or not, so it shows the fallback path and how
    // many openings the rounds needed.
    QList<PingMethod> tried;
    QList<QPair<Ipv4, quint16>> sent; // by every transport of the probe
    std::map<Ipv4, Act> acts;
    int busyEvery = 0;

    explicit ScriptedProbe(std::chrono::milliseconds timeout = 200ms)
    {
        probe.setReplyTimeout(timeout);
        // Called when the probe wants a transport. A null result with a reason in why means that
        // this method is not available, and the probe goes on to the next.
        probe.setTransportOpener(
            [this](PingMethod method, std::chrono::milliseconds t, QString *why) -> std::unique_ptr<EchoTransport> {
                tried.append(method);
                if (refused.count(method)) {
                    *why = QStringLiteral("refused by the test");
                    return nullptr;
                }
                auto made = std::make_unique<ScriptedTransport>(method, t);
                // A copy: later changes to acts reach the next transport, not this one.
                made->acts = acts;
                made->busyEvery = busyEvery;
                made->sent = &sent;
                return made;
            });
    }
};

// The text must be a valid address, since the parse result is dereferenced without a check.
Ipv4 ip(const char *text) { return *qx::parseIpv4(QString::fromLatin1(text)); }

// Answers like the system ping command would, from a table, after a while.
class SlowRunner final : public qx::CommandRunner {
public:
    int running = 0;
    int mostRunning = 0;
    // Counts itself in before it suspends and out after it resumes, so overlapping runs show up in
    // mostRunning.
    QCoro::Task<qx::CommandResult> run(QString, QStringList) override
    {
        mostRunning = std::max(mostRunning, ++running);
        // Other runs can start during this wait. Members are used after it, so the runner must
        // outlive each run it has begun.
        co_await QCoro::sleepFor(5ms);
        --running;
        co_return qx::CommandResult{true, 0, "64 bytes from x: icmp_seq=1 ttl=64 time=1.5 ms\n", {}};
    }
};

} // namespace

class TstLatencyProbe : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test and data row, also after a failed one. The runners live on the stack of
    // their test, so the seam must not keep a pointer to one into the next test.
    void cleanup() { qx::seams::setCommandRunner(nullptr); }

    void reportsFollowTheContract_data()
    {
        QTest::addColumn<int>("act");
        QTest::addColumn<int>("error"); // -1: none
        QTest::addColumn<int>("transmitted");
        QTest::addColumn<int>("received");
        const int none = -1;
        QTest::newRow("answers") << int(Act::Answer) << none << 1 << 1;
        QTest::newRow("answers from inside send") << int(Act::AnswerNow) << none << 1 << 1;
        QTest::newRow("stray and duplicate replies") << int(Act::Stray) << none << 1 << 1;
        QTest::newRow("unreachable") << int(Act::Unreachable) << int(PingError::Unreachable) << 1 << 0;
        QTest::newRow("never answers") << int(Act::Silent) << int(PingError::TimedOut) << 1 << 0;
        QTest::newRow("answers too late") << int(Act::LateAnswer) << int(PingError::TimedOut) << 1 << 0;
        // The one row with nothing transmitted: a request that times out was still sent and counts
        // 1.
        QTest::newRow("cannot send") << int(Act::SendFails) << int(PingError::SendFailed) << 0 << 0;
    }
    void reportsFollowTheContract()
    {
        QFETCH(int, act);
        QFETCH(int, error);
        QFETCH(int, transmitted);
        QFETCH(int, received);
        // The second address has no act and so answers normally; it shows that trouble with one
        // address does not spill over to another.
        const QString node = QStringLiteral("10.0.0.1"), other = QStringLiteral("10.0.0.9");
        ScriptedProbe s;
        s.acts[ip("10.0.0.1")] = Act(act);
        s.probe.start({node, other});
        QVERIFY(s.recorder.byAddress.empty()); // nothing from inside start()
        QVERIFY(s.recorder.waitFinished());
        // The late answer is due at 250 ms and the round ends near 200 ms, so 100 ms more reaches
        // past it.
        QTest::qWait(100); // let late replies arrive: they must change nothing
        QCOMPARE(s.recorder.contractFaults, QStringList());
        QCOMPARE(s.recorder.finished, 1);
        QVERIFY(!s.probe.isRunning());

        const auto &r = s.recorder.byAddress.at(node);
        QCOMPARE(r.reply->error.has_value(), error >= 0);
        if (error >= 0) {
            QCOMPARE(int(*r.reply->error), error);
            QCOMPARE(r.summary->errors, QList<PingError>{PingError(error)});
        } else {
            QCOMPARE(r.reply->rttUs, 1234);
            QVERIFY(r.summary->errors.isEmpty());
        }
        QCOMPARE(r.summary->transmitted, transmitted);
        QCOMPARE(r.summary->received, received);
        QCOMPARE(s.recorder.byAddress.at(other).reply->rttUs, 1234);
    }

    void notIpv4TextsNeverReachTheNetwork_data()
    {
        QTest::addColumn<QString>("text");
        for (const char *text : {"", "localhost", "node.example.com", "::1", "127.1", "1.2.3.256", " 127.0.0.1",
                                 "127.0.0.1\n", "0x7f.0.0.1", "127.0.0.01", "127.0.0.1/32"})
            QTest::newRow(text) << QString::fromLatin1(text);
        // Unicode counts these as digits, so a check with QChar::isDigit() would let them pass.
        QTest::newRow("non-Latin digits") << QStringLiteral("١٢٧.0.0.1");
    }
    void notIpv4TextsNeverReachTheNetwork()
    {
        QFETCH(QString, text);
        ScriptedProbe s;
        // The valid address makes the count below meaningful: one request shows that the network
        // was in use and the text was kept from it.
        s.probe.start({text, QStringLiteral("127.0.0.1")});
        QVERIFY(s.recorder.waitFinished());
        QCOMPARE(s.recorder.contractFaults, QStringList());
        QCOMPARE(s.recorder.error(text), std::optional(PingError::NotIPv4));
        QCOMPARE(s.recorder.byAddress.at(text).summary->errors, QList<PingError>{PingError::NotIPv4});
        QCOMPARE(s.sent.size(), 1); // only 127.0.0.1 went out
        QCOMPARE(s.sent.first().first, ip("127.0.0.1"));
    }

    void timeOutFollowsEachSend()
    {
        // The second address joins the running round later: both time out
        // one reply time-out after their own send, through the one timer.
        ScriptedProbe s(150ms);
        s.acts[ip("10.0.0.1")] = Act::Silent;
        s.acts[ip("10.0.0.2")] = Act::Silent;
        s.probe.start({QStringLiteral("10.0.0.1")});
        // Shorter than the 150 ms time-out, so the first address is still waiting and the second
        // start() joins the same round.
        QTest::qWait(100);
        s.probe.start({QStringLiteral("10.0.0.2")});
        QVERIFY(s.recorder.waitFinished());
        QCOMPARE(s.recorder.contractFaults, QStringList());
        QCOMPARE(s.recorder.order, QStringList({QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2")}));
        // The second send at about 100 ms plus 150 ms gives 250 ms, less some slack for coarse
        // timers. A deadline counted from the start of the round would end it near 150 ms.
        QVERIFY2(s.recorder.finishedAtMs >= 240, qPrintable(QString::number(s.recorder.finishedAtMs)));
        QVERIFY2(s.recorder.finishedAtMs < 1500, qPrintable(QString::number(s.recorder.finishedAtMs)));
        QCOMPARE(s.tried.size(), 1); // one transport for the whole round
    }

    void busyTransportLosesNothing()
    {
        ScriptedProbe s;
        s.busyEvery = 3;
        QList<QString> addresses;
        for (int i = 0; i < 300; ++i)
            addresses << QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250 + 1);
        addresses << addresses.first(); // given twice, probed once
        s.probe.start(addresses);
        QVERIFY(s.recorder.waitFinished());
        QCOMPARE(s.recorder.contractFaults, QStringList());
        QCOMPARE(int(s.recorder.byAddress.size()), 300);
        // Busy attempts are not in the list, so together with the 300 reports this shows that no
        // request was lost or sent twice.
        QCOMPARE(s.sent.size(), 300);
        for (const auto &[address, report] : s.recorder.byAddress)
            QVERIFY2(!report.reply->error, qPrintable(address));
    }

    void roundsAreIndependent()
    {
        // A new round after finished() opens a new transport and probes an
        // address again.
        ScriptedProbe s;
        s.probe.start({QStringLiteral("10.0.0.1")});
        QVERIFY(s.recorder.waitFinished());
        // Without this the second reply for the address would count as a contract fault and
        // replies would be 2.
        s.recorder.byAddress.clear();
        s.probe.start({QStringLiteral("10.0.0.1")});
        // waitFinished() would return at once, because finished is still 1 from the first round.
        QVERIFY(QTest::qWaitFor([&] { return s.recorder.finished == 2; }, 5000));
        QCOMPARE(s.recorder.byAddress.at(QStringLiteral("10.0.0.1")).replies, 1);
        QCOMPARE(s.tried.size(), 2);
    }

    void emptyRoundStillFinishes()
    {
        ScriptedProbe s;
        // No summary can end this round, so finished() has to come by itself or a caller would
        // wait forever.
        s.probe.start({});
        QVERIFY(s.recorder.waitFinished(1000));
        QCOMPARE(s.recorder.finished, 1);
        QVERIFY(s.tried.isEmpty()); // no socket opened for nothing
    }

    void fallbackOrder_data()
    {
        QTest::addColumn<QList<PingMethod>>("refused");
        // The methods up to and including the first one not refused, so the last entry is the one
        // expected to serve the round, unless all are refused.
        QTest::addColumn<QList<PingMethod>>("tried");
        QTest::addColumn<bool>("answers");
        using M = PingMethod;
        QTest::newRow("datagram socket allowed") << QList<M>{} << QList<M>{M::DatagramSocket} << true;
        QTest::newRow("raw socket next") << QList<M>{M::DatagramSocket} << QList<M>{M::DatagramSocket, M::RawSocket}
                                         << true;
        QTest::newRow("ping command last") << QList<M>{M::DatagramSocket, M::RawSocket}
                                           << QList<M>{M::DatagramSocket, M::RawSocket, M::Command} << true;
        QTest::newRow("nothing at all") << QList<M>{M::DatagramSocket, M::RawSocket, M::Command}
                                        << QList<M>{M::DatagramSocket, M::RawSocket, M::Command} << false;
    }
    void fallbackOrder()
    {
        QFETCH(QList<PingMethod>, refused);
        QFETCH(QList<PingMethod>, tried);
        QFETCH(bool, answers);
        ScriptedProbe s;
        s.refused = {refused.begin(), refused.end()};
        std::optional<PingMethod> used;
        // Read while a reply is being delivered, when the round is still running and its method is
        // still in use.
        connect(&s.probe, &qx::LatencyProbe::replied, &s.probe, [&] { used = s.probe.method(); });
        s.probe.start({QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")});
        QVERIFY(s.recorder.waitFinished());
        QCOMPARE(s.recorder.contractFaults, QStringList());
        QCOMPARE(s.tried, tried);
        if (answers) {
            QCOMPARE(used, std::optional(tried.last()));
            QCOMPARE(s.recorder.error(QStringLiteral("127.0.0.2")), std::nullopt);
        } else {
            // The failed replies run the lambda too, so this checks that method() was empty at
            // that moment, not merely that used was left untouched.
            QCOMPARE(used, std::nullopt);
            QCOMPARE(s.recorder.error(QStringLiteral("127.0.0.1")), std::optional(PingError::SendFailed));
            QCOMPARE(s.recorder.error(QStringLiteral("127.0.0.2")), std::optional(PingError::SendFailed));
        }
    }

    void pingCommand_data()
    {
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("error"); // -1: none
        QTest::addColumn<qint64>("rttUs");
        // 0.045 ms is 45 microseconds, so the fraction must survive the conversion.
        QTest::newRow("reply") << true << 0
                               << QByteArray("PING 127.0.0.1 (127.0.0.1) 56(84) bytes of data.\n"
                                             "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.045 ms\n")
                               << -1 << qint64(45);
        QTest::newRow("reply in whole ms")
            << true << 0 << QByteArray("icmp_seq=1 ttl=52 time=12 ms\n") << -1 << qint64(12000);
        // 400 digits exceed even a double. The time has to stop at the largest qint64, since a
        // negative one would look like a reply without a time.
        QTest::newRow("time beyond any range")
            << true << 0 << QByteArray("icmp_seq=1 ttl=52 time=" + QByteArray(400, '9') + " ms\n") << -1
            << std::numeric_limits<qint64>::max();
        // Exit code 1 is shared with the next row, so the output has to tell a time-out from an
        // unreachable host. The "time 0ms" of the statistics must not pass for a reply time.
        QTest::newRow("no reply") << true << 1
                                  << QByteArray("1 packets transmitted, 0 received, 100% packet loss, time 0ms\n")
                                  << int(PingError::TimedOut) << qint64(-1);
        QTest::newRow("host unreachable")
            << true << 1 << QByteArray("From 10.0.0.1 icmp_seq=1 Destination Host Unreachable\n")
            << int(PingError::Unreachable) << qint64(-1);
        QTest::newRow("usage error") << true << 2 << QByteArray("ping: bad option\n") << int(PingError::SendFailed)
                                     << qint64(-1);
        QTest::newRow("no ping installed") << false << -1 << QByteArray() << int(PingError::SendFailed) << qint64(-1);
    }
    void pingCommand()
    {
        QFETCH(bool, started);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(int, error);
        QFETCH(qint64, rttUs);
        qx::FakeCommandRunner runner([&](const QString &, const QStringList &) {
            return qx::CommandResult{started, exitCode, output, {}};
        });
        qx::seams::setCommandRunner(&runner);
        qx::LatencyProbe probe;
        probe.setMethods({PingMethod::Command});
        ProbeRecorder recorder(probe);
        probe.start({QStringLiteral("127.0.0.1")});
        QVERIFY(recorder.waitFinished());
        QCOMPARE(recorder.contractFaults, QStringList());

        QCOMPARE(runner.calls().size(), 1);
        QCOMPARE(runner.calls().first().program, QStringLiteral("ping"));
        // As the Linux ping reads them: no name lookups, one request, one second to wait for the
        // reply and a TTL of 255.
        QCOMPARE(runner.calls().first().arguments, QStringList({"-n", "-c", "1", "-W", "1", "-t", "255", "127.0.0.1"}));
        const auto &reply = *recorder.byAddress.at(QStringLiteral("127.0.0.1")).reply;
        QCOMPARE(reply.error.has_value(), error >= 0);
        if (error >= 0)
            QCOMPARE(int(*reply.error), error);
        QCOMPARE(reply.rttUs, rttUs);
    }

    void pingCommandRunsABoundedNumberAtOnce()
    {
        SlowRunner runner;
        qx::seams::setCommandRunner(&runner);
        qx::LatencyProbe probe;
        probe.setMethods({PingMethod::Command});
        ProbeRecorder recorder(probe);
        QList<QString> addresses;
        for (int i = 1; i <= 200; ++i)
            addresses << QStringLiteral("127.0.1.%1").arg(i);
        probe.start(addresses);
        QVERIFY(recorder.waitFinished(10000));
        QCOMPARE(recorder.contractFaults, QStringList());
        QCOMPARE(int(recorder.byAddress.size()), 200);
        // The last address in the list has its answer, so the queue behind the limit was worked
        // off to the end. 1.5 ms is 1500 microseconds.
        QCOMPARE(recorder.byAddress.at(QStringLiteral("127.0.1.200")).reply->rttUs, 1500);
        // The lower bound shows that commands do overlap, the upper one that the limit holds. The
        // 200 addresses must stay above kMaxRunning for the second check to mean anything.
        QVERIFY(runner.mostRunning > 1);
        QVERIFY(runner.mostRunning <= qx::PingCommandTransport::kMaxRunning);
    }

    void deletingTheProbeMidRoundIsQuiet()
    {
        SlowRunner runner;
        qx::seams::setCommandRunner(&runner);
        // On the heap, so that it can be deleted while the command is still running.
        auto *probe = new qx::LatencyProbe;
        probe->setMethods({PingMethod::Command});
        int reports = 0;
        connect(probe, &qx::LatencyProbe::replied, this, [&] { ++reports; });
        probe->start({QStringLiteral("127.0.0.1")});
        QTest::qWait(1); // the command is running now
        delete probe;
        // Ten times the 5 ms of a run, so the coroutine resumes and ends while runner still exists
        // on this stack frame.
        QTest::qWait(50); // the command ends: nobody to report to, no crash
        QCOMPARE(reports, 0);
    }
};

// Timers and coroutines need an event loop but no display, so QCoreApplication is enough.
QTEST_GUILESS_MAIN(TstLatencyProbe)
#include "tst_latency_probe.moc"

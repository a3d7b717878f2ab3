/*
 * Pings a set of addresses in rounds and reports each one by signal, then the end of the round.
 * start() queues targets, sendSome() sends them in bursts from a zero-interval timer, and replies,
 * failures and timeouts all meet in finish(), which closes a target once. The queues and maps hold
 * indexes into m_targets, so targets are only appended during a round and everything is cleared
 * together at its end. Slots may call start() from within a signal, so references into m_targets
 * must not be used after one is emitted.
 */
#include "latency_probe.h"

#include "logger/logger.h"

namespace qx {

LatencyProbe::LatencyProbe(QObject *parent)
    : QObject(parent)
    , m_opener(&openEchoTransport)
{
    // Interval 0 fires once per turn of the event loop, so other events get their turn between
    // bursts.
    m_sendTimer.setInterval(0);
    connect(&m_sendTimer, &QTimer::timeout, this, &LatencyProbe::sendSome);
    m_timeoutTimer.setSingleShot(true);
    m_timeoutTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_timeoutTimer, &QTimer::timeout, this, &LatencyProbe::expire);
}

LatencyProbe::~LatencyProbe() = default;

// Has a value only while a round holds a transport: none before the first send, and none again
// once the round is over.
std::optional<PingMethod> LatencyProbe::method() const
{
    if (!m_transport)
        return std::nullopt;
    return m_transport->method();
}

void LatencyProbe::start(const QList<QString> &addresses)
{
    for (const QString &address : addresses) {
        // An address already in the current round is not pinged twice; its one result serves both
        // requests.
        if (m_byAddress.contains(address))
            continue;
        Target target;
        target.address = address;
        target.ipv4 = parseIpv4(address);
        target.sequence = m_nextSequence++;
        // Sequence 0 is skipped when the counter wraps round.
        if (m_nextSequence == 0)
            m_nextSequence = 1;
        m_byAddress.insert(address, int(m_targets.size()));
        m_sendQueue.push_back(int(m_targets.size()));
        m_targets.append(target);
        ++m_open;
    }
    if (m_sendQueue.empty()) {
        // Nothing new: a caller waiting for the end of the round still gets it.
        if (!m_running)
            QTimer::singleShot(0, this, [this] {
                // Checked again because a start() in the meantime may have begun a real round,
                // which emits finished() itself.
                if (!m_running)
                    emit finished();
            });
        return;
    }
    m_running = true;
    // Reports always come from the event loop, never from inside start().
    if (!m_waitingWritable && !m_sendTimer.isActive())
        m_sendTimer.start();
}

bool LatencyProbe::ensureTransport()
{
    // The methods are tried once per round; after a failure the round's remaining targets end with
    // SendFailed without trying them all again.
    if (m_transport || m_transportTried)
        return bool(m_transport);
    m_transportTried = true;
    QStringList refused;
    for (PingMethod method : std::as_const(m_methods)) {
        QString why;
        m_transport = m_opener(method, m_replyTimeout, &why);
        if (m_transport) {
            logger().debug(QStringLiteral("latency probe: using the %1").arg(pingMethodName(method)));
            break;
        }
        refused.append(QStringLiteral("%1: %2").arg(pingMethodName(method), why));
    }
    if (!refused.isEmpty())
        logger().debug(QStringLiteral("latency probe: not available: ") + refused.join(QStringLiteral("; ")));
    if (!m_transport) {
        logger().warning(QStringLiteral("latency probe: no way to send ICMP echo requests"));
        return false;
    }
    connect(m_transport.get(), &EchoTransport::echoReplied, this, &LatencyProbe::onReplied);
    connect(m_transport.get(), &EchoTransport::echoFailed, this, &LatencyProbe::onFailed);
    connect(m_transport.get(), &EchoTransport::writable, this, [this] {
        // Only a send that came back Busy waits for this signal; at other times the send timer is
        // already in charge.
        if (!m_waitingWritable)
            return;
        m_waitingWritable = false;
        if (!m_sendQueue.empty())
            m_sendTimer.start();
    });
    return true;
}

void LatencyProbe::sendSome()
{
    const bool haveTransport = ensureTransport();
    m_inSend = true; // a round must not end under our feet
    // Only requests that went out count towards the burst; targets that fail at once do not use it
    // up.
    for (int sent = 0; sent < m_sendBurst && !m_sendQueue.empty();) {
        const int index = m_sendQueue.front();
        m_sendQueue.pop_front();
        Target &target = m_targets[index];
        if (!target.ipv4) {
            finish(index, -1, PingError::NotIPv4);
            continue;
        }
        if (!haveTransport) {
            finish(index, -1, PingError::SendFailed);
            continue;
        }
        // Registered before sending: a transport may answer from inside send().
        const quint64 k = key(*target.ipv4, target.sequence);
        target.state = State::InFlight;
        target.sentAtUs = monotonicUs();
        target.deadlineUs =
            target.sentAtUs + std::chrono::microseconds(m_replyTimeout + m_transport->timeoutGrace()).count();
        m_inFlight.insert(k, index);
        const EchoTransport::SendResult result = m_transport->send(*target.ipv4, target.sequence);
        // Looked up anew, since a slot run from inside send() may have called start() and made
        // m_targets move its elements.
        Target &after = m_targets[index];
        // Undoes the registration and puts the target back at the front, keeping the order. The
        // timer stops until the transport is writable, and the deadline is set afresh at the next
        // attempt.
        if (result.status == EchoTransport::SendStatus::Busy) {
            m_inFlight.remove(k);
            after.state = State::Queued;
            m_sendQueue.push_front(index);
            m_waitingWritable = true;
            m_sendTimer.stop();
            break;
        }
        if (result.status == EchoTransport::SendStatus::Failed) {
            // If the transport already reported this target from inside send(), it is done and
            // must not be reported again.
            if (after.state == State::InFlight) {
                m_inFlight.remove(k);
                // finish() counts a target as transmitted only when it is in flight, so this makes
                // the summary say 0.
                after.state = State::Queued; // never went out
                logger().debug(QStringLiteral("latency probe: %1: %2").arg(after.address, result.detail));
                finish(index, -1, result.error);
            }
            continue;
        }
        ++sent;
        // A target answered inside send() needs no deadline. A running timer is left alone, as it
        // already waits for an earlier one.
        if (after.state == State::InFlight) {
            m_deadlines.push_back(index);
            if (!m_timeoutTimer.isActive())
                armTimeout();
        }
    }
    m_inSend = false;
    if (m_sendQueue.empty())
        m_sendTimer.stop();
    finishRoundIfDone();
}

void LatencyProbe::onReplied(Ipv4 from, quint16 sequence, qint64 receivedAtUs, qint64 rttUs)
{
    const auto it = m_inFlight.constFind(key(from, sequence));
    if (it == m_inFlight.cend())
        return; // late, duplicated or someone else's
    const int index = it.value();
    // A negative time means the transport did not measure it, so it is taken from the send time,
    // and never below 0.
    if (rttUs < 0)
        rttUs = std::max<qint64>(0, receivedAtUs - m_targets[index].sentAtUs);
    finish(index, rttUs, std::nullopt);
    finishRoundIfDone();
}

void LatencyProbe::onFailed(Ipv4 to, quint16 sequence, PingError error)
{
    const auto it = m_inFlight.constFind(key(to, sequence));
    if (it == m_inFlight.cend())
        return;
    finish(it.value(), -1, error);
    finishRoundIfDone();
}

void LatencyProbe::expire()
{
    const qint64 now = monotonicUs();
    while (!m_deadlines.empty()) {
        const int index = m_deadlines.front();
        // Targets already answered stay in the queue until they reach the front, and are dropped
        // here. The first one still waiting and not yet due ends the loop, since those behind it
        // are due no earlier.
        if (m_targets[index].state == State::InFlight) {
            if (m_targets[index].deadlineUs > now)
                break;
            finish(index, -1, PingError::TimedOut);
        }
        m_deadlines.pop_front();
    }
    armTimeout();
    finishRoundIfDone();
}

void LatencyProbe::armTimeout()
{
    // Deadlines grow in send order, so the front of the queue is the next one.
    while (!m_deadlines.empty() && m_targets[m_deadlines.front()].state != State::InFlight)
        m_deadlines.pop_front();
    if (m_deadlines.empty()) {
        m_timeoutTimer.stop();
        return;
    }
    const qint64 waitUs = m_targets[m_deadlines.front()].deadlineUs - monotonicUs();
    // Rounded up to whole milliseconds so that the timer does not fire before the deadline: 1500
    // us waits 2 ms. A deadline already past gives 0.
    m_timeoutTimer.start(int(std::max<qint64>(0, (waitUs + 999) / 1000)));
}

void LatencyProbe::finish(int index, qint64 rttUs, std::optional<PingError> error)
{
    Target &target = m_targets[index];
    if (target.state == State::Done)
        return;
    const bool wasSent = target.state == State::InFlight;
    if (wasSent && target.ipv4)
        m_inFlight.remove(key(*target.ipv4, target.sequence));
    // State and count are settled before the signals go out, so a slot that calls back in finds
    // this target closed.
    target.state = State::Done;
    --m_open;

    const QString address = target.address; // the slots may start a new round
    PingSummary summary;
    summary.address = address;
    summary.transmitted = wasSent ? 1 : 0;
    summary.received = error ? 0 : 1;
    if (error)
        summary.errors.append(*error);
    emit replied(PingReply{address, error ? -1 : rttUs, error});
    emit summarized(summary);
}

void LatencyProbe::finishRoundIfDone()
{
    // m_open counts queued and in-flight targets alike. While sendSome() is looping the round
    // stays open, and that method calls here again when it is through.
    if (!m_running || m_inSend || m_open > 0 || !m_sendQueue.empty())
        return;
    m_running = false;
    m_sendTimer.stop();
    m_timeoutTimer.stop();
    m_waitingWritable = false;
    m_targets.clear();
    m_byAddress.clear();
    m_inFlight.clear();
    m_deadlines.clear();
    // The socket lives for one round; the transport may be on the stack of
    // the signal that got us here, so it goes on the next turn.
    if (m_transport) {
        // Cut off at once, so that nothing the old transport still emits before its deletion
        // reaches the next round.
        m_transport->disconnect(this);
        m_transport.release()->deleteLater();
    }
    m_transportTried = false;
    // Comes last, when all state is cleared, so a slot can start the next round right away.
    emit finished();
}

} // namespace qx
